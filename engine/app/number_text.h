#pragma once
// Float text both ways, locale-free: std::to_chars / std::from_chars where the standard
// library has them for floating point, else the same results through printf and strtod
// (emscripten's libc++ has only the integer forms).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

/// The shortest text that reads back as the same float; empty when not finite.
inline std::string shortest_float_text_fallback(float f) {
  if (!std::isfinite(f)) return {};
  char buf[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
}

/// A whole decimal number as from_chars reads it: an optional '-', no spaces, no '+', no hex.
inline bool parse_double_fallback(std::string_view w, double& out) {
  if (w.empty() || w.size() > 400) return false;
  std::string_view body = w[0] == '-' ? w.substr(1) : w;
  if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.'))
    return false;
  if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
  const std::string text(w);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  out = v;
  return true;
}

/// The shortest text that reads back as the same float; empty when not finite.
inline std::string shortest_float_text(float f) {
#if defined(__cpp_lib_to_chars)
  if (!std::isfinite(f)) return {};
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
#else
  return shortest_float_text_fallback(f);
#endif
}

/// Reads a whole decimal number; false (out untouched) for anything else.
inline bool parse_double(std::string_view w, double& out) {
#if defined(__cpp_lib_to_chars)
  const char* end = w.data() + w.size();
  auto r = std::from_chars(w.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
#else
  return parse_double_fallback(w, out);
#endif
}

}  // namespace engine
