#pragma once
// What a component adds to its object's entry in the state dump, one named field at a time.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Receives named fields for a state dump entry; the dump writer implements it.
class DumpFields {
 public:
  virtual ~DumpFields() = default;
  /// Adds a field; the overloads pick how it is written.
  void field(std::string_view name, bool v) { put_bool(name, v); }
  void field(std::string_view name, int v) { put_int(name, v); }
  void field(std::string_view name, std::int64_t v) { put_int(name, v); }
  void field(std::string_view name, std::size_t v) { put_int(name, static_cast<std::int64_t>(v)); }
  void field(std::string_view name, float v) { put_float(name, v); }
  void field(std::string_view name, double v) { put_double(name, v); }
  void field(std::string_view name, std::string_view v) { put_text(name, v); }
  // Without this a string literal would pick the bool overload.
  void field(std::string_view name, const char* v) { put_text(name, v ? v : ""); }
  void field(std::string_view name, const std::string& v) { put_text(name, v); }

 protected:
  virtual void put_bool(std::string_view name, bool v) = 0;
  virtual void put_int(std::string_view name, std::int64_t v) = 0;
  virtual void put_float(std::string_view name, float v) = 0;
  virtual void put_double(std::string_view name, double v) = 0;
  virtual void put_text(std::string_view name, std::string_view v) = 0;
};

}  // namespace engine
