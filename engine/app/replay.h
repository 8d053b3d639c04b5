#pragma once
// Replay files: one input event a line, timed in seconds since start, screen pixels with the
// origin at the top left. `#` starts a comment; blank lines are skipped.
//   T pointer X Y | T press | T release | T touch ID down|move|up X Y | T key NAME down|up
//   T wheel DY | T screenshot FILE | T dump FILE | T quit
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

/// One line of a replay file.
struct ReplayEvent {
  /// The line's command.
  enum class Kind { Pointer, Press, Release, Touch, Key, Wheel, Screenshot, Dump, Quit };
  /// Seconds since start the event is due.
  double time = 0.0;
  Kind kind = Kind::Quit;
  Vec2 position;                         // pointer, touch
  int touch_id = 0;                      // touch
  TouchPhase phase = TouchPhase::Began;  // touch
  bool down = false;                     // key
  float wheel = 0.0f;                    // wheel
  std::string text;                      // key name, or the file of screenshot / dump
  int line = 0;                          // line in the file, from 1
};

/// Replay times count frames of this length (the headless frame).
inline constexpr double kReplayFrame = 1.0 / 60.0;
/// The most frames a run may take (--frames and replays).
inline constexpr long kMaxFrames = 1000000000L;

/// The frame (from 1) in which an event at `time` is due: the one whose end is nearest.
[[nodiscard]] long replay_frame(double time);

/// Parses replay text; false with "SOURCE:LINE: reason" in `error` at the first bad line.
/// Times must not go backwards nor need more than `max_frames` frames. A UTF-8 byte-order
/// mark and LF, CRLF or CR line ends are accepted.
bool parse_replay(std::string_view text, const std::string& source, std::vector<ReplayEvent>& out,
                  std::string& error, long max_frames = kMaxFrames);
/// The largest replay file read (a long soak's replay is a few megabytes).
inline constexpr std::size_t kMaxReplayBytes = std::size_t{64} << 20;

/// Reads and parses a replay file. Anything but a regular file (a directory, a pipe, a
/// device), a file over kMaxReplayBytes, an unreadable file and one without events are
/// errors, with "FILE: reason" in `error`; nothing blocks.
bool load_replay(const std::filesystem::path& file, std::vector<ReplayEvent>& out,
                 std::string& error, long max_frames = kMaxFrames);

/// Plays parsed events into the input feed as their times come.
class ReplayPlayer {
 public:
  ReplayPlayer() = default;
  /// Player of parsed events, from the first.
  explicit ReplayPlayer(std::vector<ReplayEvent> events) : events_(std::move(events)) {}
  /// Feeds every input event due by `time` (seconds since start) into `input` and returns
  /// the due screenshot, dump and quit events, in file order, for the host to carry out.
  std::vector<ReplayEvent> feed_until(double time, Input& input);
  /// True once every event was fed.
  [[nodiscard]] bool finished() const { return next_ >= events_.size(); }
  /// True when there were no events at all.
  [[nodiscard]] bool empty() const { return events_.empty(); }
  /// The events being played.
  [[nodiscard]] const std::vector<ReplayEvent>& events() const { return events_; }

 private:
  std::vector<ReplayEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace engine
