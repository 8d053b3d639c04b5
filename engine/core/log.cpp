/*
 * Formats log lines and keeps the recent ones, sending each to the current stage's log, or to
 * stderr when no stage exists.
 */
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/stage.h"

namespace engine {

const char* to_string(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string text) {
  ++total_;
  if (echo) std::fprintf(stderr, "[%s] %s\n", to_string(level), text.c_str());
  LogLine line{level, std::move(text)};
  // The sink runs before the line is moved into the deque, while its text is still intact.
  if (sink) sink(line);
  lines_.push_back(std::move(line));
  while (lines_.size() > capacity && !lines_.empty()) lines_.pop_front();
}

namespace detail {
void write_log(LogLevel level, std::string text) {
  if (Stage* st = Stage::current()) {
    st->log.write(level, std::move(text));
  } else {
    std::fprintf(stderr, "[%s] %s\n", to_string(level), text.c_str());
  }
}
}  // namespace detail

}  // namespace engine
