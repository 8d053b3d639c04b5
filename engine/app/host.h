#pragma once
// Drives the runtime one frame at a time: replay input, run_frame, draw, frame cap, and the
// screenshot and state dump asked for by the command line or the replay.
#include <functional>
#include <string>
#include <vector>

#include "engine/app/cmdline.h"
#include "engine/app/replay.h"

namespace engine {

class Runtime;

/// What a window (or an off-screen target) does for the host; unset parts are skipped.
struct HostFrontend {
  /// Feeds the platform's pending events into the input; false when the user closed the window.
  std::function<bool(Runtime&)> poll_events;
  /// Draws the frame and presents it.
  std::function<void(Runtime&)> draw;
  /// Writes a PNG of the current frame; false with the reason in `error`.
  std::function<bool(Runtime&, const std::string& file, std::string& error)> screenshot;
  /// Waits for the rest of the frame (tests leave it unset to run at full speed).
  std::function<void(double seconds)> sleep;
  /// After each frame, drawn or headless (the capture's ring and saves).
  std::function<void(Runtime&)> end_frame;
  /// Writes an animated WebP of the last seconds; false with the reason in `error`.
  std::function<bool(Runtime&, const std::string& file, std::string& error)> clip;
};

/// Runs the frame loop for a runtime: real or headless time, the replay, and the exit actions.
class Host {
 public:
  /// Headless frames are exactly this long; a window's frames use the real clock.
  static constexpr double kHeadlessFrame = 1.0 / 60.0;
  /// A window frame longer than this (a stall, a debugger) counts only this much game time.
  static constexpr double kMaxFrame = 0.1;

  /// Host of rt, which must outlive it; the replay's events are fed as their times come.
  Host(Runtime& rt, Options options, std::vector<ReplayEvent> replay, HostFrontend frontend);

  /// Runs until --frames, a quit (game, window or replay) or, headless without --frames,
  /// the end of the replay. Returns the exit status: 0, or 1 when a screenshot or dump failed.
  int run();
  /// One frame of run(), for a platform that owns the loop (a browser calls it once per
  /// animation frame). False once the run is over; then finish() gives the exit status.
  bool step();
  /// Writes the screenshot and state dump asked for at exit; returns run()'s status.
  int finish();
  /// Frames run so far.
  [[nodiscard]] long frames() const { return frames_; }
  /// The loop was stopped (a hidden page) and goes on: the next frame counts one sixtieth of
  /// game and real time, whatever the time away, so nothing timed runs on while unseen.
  void resume() { resuming_ = true; }

 private:
  void carry_out(const ReplayEvent& action);
  void screenshot(const std::string& file);
  void dump(const std::string& file);
  void clip(const std::string& file);
  [[nodiscard]] bool done() const;

  Runtime& rt_;
  Options opt_;
  ReplayPlayer replay_;
  HostFrontend fe_;
  long frames_ = 0;
  // Clock readings as seconds since an arbitrary epoch; negative before the first frame.
  double start_ = -1.0;
  double last_ = 0.0;
  bool quit_ = false;
  bool resuming_ = false;
  int status_ = 0;
};

}  // namespace engine
