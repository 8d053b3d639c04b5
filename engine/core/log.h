#pragma once
// Debug log with info, warning and error lines; keeps the recent lines for state dumps.
#include <deque>
#include <functional>
#include <sstream>
#include <string>

namespace engine {

/// How serious a log line is.
enum class LogLevel { Info, Warning, Error };
/// "info", "warning" or "error".
const char* to_string(LogLevel level);

/// One line of the log.
struct LogLine {
  /// Its level.
  LogLevel level;
  /// Its text, without a newline.
  std::string text;
};

/// One runtime's log: keeps the latest lines, counts them all, and hands each to a sink.
class Log {
 public:
  /// Adds a line: echoed, handed to the sink, kept among the last `capacity`.
  void write(LogLevel level, std::string text);
  /// The last `capacity` lines, oldest first.
  [[nodiscard]] const std::deque<LogLine>& lines() const { return lines_; }
  /// Lines written since start, clear() or not (tests read this).
  [[nodiscard]] long total() const { return total_; }
  /// Forgets the kept lines; total() goes on counting.
  void clear() { lines_.clear(); }
  /// Also print each line to stderr.
  bool echo = false;
  /// Lines kept; older ones drop out.
  std::size_t capacity = 200;
  /// Extra sink (tests may capture everything).
  std::function<void(const LogLine&)> sink;

 private:
  std::deque<LogLine> lines_;
  long total_ = 0;
};

namespace detail {
inline void append(std::ostringstream&) {}
template <class T, class... R>
void append(std::ostringstream& os, const T& v, const R&... rest) {
  os << v;
  append(os, rest...);
}
template <class... A>
std::string concat(const A&... a) {
  std::ostringstream os;
  append(os, a...);
  return os.str();
}
void write_log(LogLevel level, std::string text);
}  // namespace detail

/// Writes a debug line to the current runtime's log; arguments are streamed in order.
template <class... A>
void log_info(const A&... a) {
  detail::write_log(LogLevel::Info, detail::concat(a...));
}
/// Writes a warning line to the current runtime's log, arguments streamed in order.
template <class... A>
void log_warning(const A&... a) {
  detail::write_log(LogLevel::Warning, detail::concat(a...));
}
/// Writes an error line to the current runtime's log, arguments streamed in order.
template <class... A>
void log_error(const A&... a) {
  detail::write_log(LogLevel::Error, detail::concat(a...));
}

}  // namespace engine
