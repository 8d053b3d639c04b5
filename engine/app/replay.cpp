#include "engine/app/replay.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <system_error>

#include "engine/app/number_text.h"

namespace engine {

namespace {

// The words are views into `s`, not copies, so the text behind `s` must outlive them. parse_line
// relies on this to find where a word lies in its line.
std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    // Trailing blanks leave `i` equal to `start`, so no empty word is added.
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// A '#' at the start or after a blank begins a comment, so "shot#2.png" stays a file name.
std::string_view strip_comment(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  return s;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A token from the file as the message shows it: quoted, cut to a readable length, and
// with control and non-ASCII bytes escaped so a binary file cannot garble the terminal.
std::string show(std::string_view w) {
  constexpr std::size_t kMaxShown = 32;
  std::string out = "'";
  // The cut counts bytes of the token before escaping, so 32 control bytes still print as 128
  // characters.
  const std::size_t n = std::min(w.size(), kMaxShown);
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(w[i]);
    // Quote and backslash are escaped too, so a literal backslash in the file cannot be mistaken
    // for an escape made here.
    if (c == '\'' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (w.size() > kMaxShown) out += "...";
  return out + "'";
}

bool number(std::string_view w, double& out) {
  // from_chars also reads "inf" and "nan"; the finite check turns those away, so range tests on
  // the result can be trusted to compare real numbers.
  return parse_double(w, out) && std::isfinite(out);
}

bool integer(std::string_view w, int& out) {
  const char* end = w.data() + w.size();
  auto r = std::from_chars(w.data(), end, out);
  // Both tests are needed: "12a" parses without an error but stops before the end, and a value too
  // large for an int reaches the end with an error.
  return r.ec == std::errc() && r.ptr == end;
}

// Canonical SDL name of a key ("space" -> "Space"), or empty when SDL knows no such key.
std::string key_name(std::string_view w) {
  // SDL wants a terminated C string, which a view into the middle of a line is not.
  const std::string name(w);
  const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
  if (sc == SDL_SCANCODE_UNKNOWN) return {};
  return SDL_GetScancodeName(sc);
}

// Parses one non-empty line; returns the reason when it is malformed.
std::string parse_line(std::string_view line, const std::vector<std::string_view>& w,
                       ReplayEvent& e) {
  using Kind = ReplayEvent::Kind;
  // `w[0]` exists because the caller passes a trimmed line that is not empty.
  if (!number(w[0], e.time)) return show(w[0]) + " is not a time in seconds";
  if (e.time < 0.0) return "time " + std::string(w[0].substr(0, 32)) + " is negative";  // a number
  if (w.size() < 2) return "missing event after the time";
  const std::string_view kind = w[1];
  // Gives an empty string when the line has exactly `n` words, time and event name included. It
  // has to run before a branch reads `w[2]` or later, as nothing else guards those indexes.
  auto count = [&](std::size_t n, const char* form) -> std::string {
    if (w.size() == n) return {};
    return std::string(w.size() < n ? "too few" : "too many") + " fields for " + std::string(kind) +
           ", expected '" + form + "'";
  };
  auto coord = [&](std::size_t i, float& out) -> std::string {
    // `d` starts unset; the `||` below reads it only after number() has filled it.
    double d;
    if (!number(w[i], d) || std::fabs(d) > 1e7) return show(w[i]) + " is not a screen coordinate";
    out = static_cast<float>(d);
    return {};
  };
  std::string r;
  if (kind == "pointer") {
    e.kind = Kind::Pointer;
    if (!(r = count(4, "T pointer X Y")).empty()) return r;
    if (!(r = coord(2, e.position.x)).empty()) return r;
    return coord(3, e.position.y);
  }
  if (kind == "press" || kind == "release" || kind == "quit") {
    e.kind = kind == "press" ? Kind::Press : kind == "release" ? Kind::Release : Kind::Quit;
    return count(2, kind == "press" ? "T press" : kind == "release" ? "T release" : "T quit");
  }
  if (kind == "touch") {
    e.kind = Kind::Touch;
    if (!(r = count(6, "T touch ID down|move|up X Y")).empty()) return r;
    if (!integer(w[2], e.touch_id) || e.touch_id < 0)
      return show(w[2]) + " is not a touch id (0 or more)";
    if (w[3] == "down")
      e.phase = TouchPhase::Began;
    else if (w[3] == "move")
      e.phase = TouchPhase::Moved;
    else if (w[3] == "up")
      e.phase = TouchPhase::Ended;
    else
      return "touch phase must be down, move or up, got " + show(w[3]);
    if (!(r = coord(4, e.position.x)).empty()) return r;
    return coord(5, e.position.y);
  }
  if (kind == "key") {
    e.kind = Kind::Key;
    if (!(r = count(4, "T key NAME down|up")).empty()) return r;
    // The canonical name is stored, so different spellings that SDL accepts for one key feed the
    // same text.
    e.text = key_name(w[2]);
    if (e.text.empty()) return "unknown key name " + show(w[2]);
    if (w[3] == "down")
      e.down = true;
    else if (w[3] == "up")
      e.down = false;
    else
      return "key state must be down or up, got " + show(w[3]);
    return {};
  }
  if (kind == "wheel") {
    e.kind = Kind::Wheel;
    if (!(r = count(3, "T wheel DY")).empty()) return r;
    double d;
    if (!number(w[2], d) || std::fabs(d) > 1e6) return show(w[2]) + " is not a wheel movement";
    e.wheel = static_cast<float>(d);
    return {};
  }
  if (kind == "screenshot" || kind == "dump") {
    e.kind = kind == "screenshot" ? Kind::Screenshot : Kind::Dump;
    // The file is the rest of the line, so names with spaces work.
    const std::size_t at = static_cast<std::size_t>(w[1].data() - line.data()) + w[1].size();
    // `at` is the offset just past the event name: in "2 dump my file.json" the name starts at 2
    // and has 4 letters, so the rest from 6 is trimmed to "my file.json".
    e.text = std::string(trim(line.substr(at)));
    if (e.text.empty()) return std::string(kind) + " needs a file";
    return {};
  }
  return "unknown event " + show(kind);
}

}  // namespace

long replay_frame(double time) {
  // Rounding puts 0.02 s (1.2 frames) in frame 1 and 0.03 s (1.8 frames) in frame 2. Times under
  // half a frame, zero included, are raised to 1 because frames count from 1.
  const double f = std::max(std::round(time / kReplayFrame), 1.0);
  // Past the cap the exact frame does not matter (and would not fit a long).
  return f > static_cast<double>(kMaxFrames) ? kMaxFrames + 1 : static_cast<long>(f);
}

bool parse_replay(std::string_view text, const std::string& source, std::vector<ReplayEvent>& out,
                  std::string& error, long max_frames) {
  // A byte-order mark from editors that write one.
  if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  // Events gather here and reach `out` only once the whole text has parsed, so a failed parse
  // leaves the caller's list as it was.
  std::vector<ReplayEvent> events;
  int line_no = 0;
  double last_time = 0.0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Lines end in LF, CRLF or a lone CR.
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end;
    // CRLF is stepped over as one end; taken as two it would count an extra line and put later
    // error messages on the wrong number.
    if (pos < text.size()) pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++line_no;
    // The comment goes first, so that trim also removes the blanks that stood before the '#'.
    const std::string_view line = trim(strip_comment(raw));
    if (line.empty()) continue;
    ReplayEvent e;
    e.line = line_no;
    const std::string why = parse_line(line, split_words(line), e);
    const auto where = source + ":" + std::to_string(line_no) + ": ";
    if (!why.empty()) {
      error = where + why;
      return false;
    }
    // Equal times are allowed, and such events keep their file order.
    if (e.time < last_time) {
      std::ostringstream os;
      os << where << "time " << e.time << " is earlier than the line before (" << last_time << ")";
      error = os.str();
      return false;
    }
    // A time past the last frame would keep a headless run waiting for it forever.
    if (replay_frame(e.time) > max_frames) {
      // With 60 frames allowed, 1.0 s is frame 60 and passes, while 1.01 s rounds to frame 61 and
      // is refused.
      std::ostringstream os;
      os << where << "time " << e.time << " comes after the last frame (" << max_frames
         << " frames of 1/60 s)";
      error = os.str();
      return false;
    }
    last_time = e.time;
    events.push_back(std::move(e));
  }
  out = std::move(events);
  return true;
}

namespace {

// What a path that is not a regular file is, for the message.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

bool load_replay(const std::filesystem::path& file, std::vector<ReplayEvent>& out,
                 std::string& error, long max_frames) {
  const std::string name = file.string();
  // Non-blocking, so a pipe with no writer cannot hold the open; only a regular file is read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = name + ": cannot open the replay file: " + std::strerror(errno);
    return false;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = name + ": cannot read the replay file: " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = name + ": is " + kind_of(st.st_mode) + ", not a replay file";
    return false;
  }
  const auto too_big = [&] {
    error = name + ": is larger than " + std::to_string(kMaxReplayBytes >> 20) +
            " MB, too large for a replay file";
    return false;
  };
  if (static_cast<unsigned long long>(st.st_size) > kMaxReplayBytes) return too_big();
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = name + ": cannot read the replay file: " + std::strerror(errno);
      return false;
    }
    // A file that grows while it is read is held to the same cap.
    if (text.size() + static_cast<std::size_t>(n) > kMaxReplayBytes) return too_big();
    text.append(buf, static_cast<std::size_t>(n));
  }
  std::vector<ReplayEvent> events;
  if (!parse_replay(text, name, events, error, max_frames)) return false;
  if (events.empty()) {
    error = name + ": the replay has no events (only blank lines and comments)";
    return false;
  }
  out = std::move(events);
  return true;
}

std::vector<ReplayEvent> ReplayPlayer::feed_until(double time, Input& input) {
  using Kind = ReplayEvent::Kind;
  std::vector<ReplayEvent> actions;
  // An event is due in the frame whose end lies nearest its time, so 0.333 s, written for
  // the twentieth frame (0.3333 s), lands there and not a frame late.
  constexpr double kSlack = kReplayFrame / 2.0;
  // One call may take several events, and `next_` passes each as it is taken, so none is fed
  // twice. At the end of frame 1 (0.0167 s) the limit is 0.025 s: an event at 0.02 s is taken and
  // one at 0.03 s waits.
  while (next_ < events_.size() && events_[next_].time < time + kSlack) {
    const ReplayEvent& e = events_[next_++];
    switch (e.kind) {
      case Kind::Pointer:
        input.feed_pointer_move(e.position);
        break;
      case Kind::Press:
        input.feed_pointer_button(true);
        break;
      case Kind::Release:
        input.feed_pointer_button(false);
        break;
      case Kind::Touch:
        input.feed_touch(e.touch_id, e.phase, e.position);
        break;
      case Kind::Key:
        input.feed_key(e.text, e.down);
        break;
      case Kind::Wheel:
        input.feed_wheel(e.wheel);
        break;
      case Kind::Screenshot:
      case Kind::Dump:
      case Kind::Quit:
        // Returned as a copy after the loop, so the host acts on it when all input due in this
        // call has been fed, even input listed after it.
        actions.push_back(e);
        break;
    }
  }
  return actions;
}

}  // namespace engine
