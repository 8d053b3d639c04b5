#pragma once
// A small JSON writer (state dumps) and reader (tools and tests that read dumps back).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

/// The string as a JSON string literal, quotes included. Invalid UTF-8 becomes U+FFFD.
[[nodiscard]] std::string quote(std::string_view s);

/// Streams JSON with two-space indentation. The caller keeps begin/end balanced.
class Writer {
 public:
  Writer& begin_object();
  Writer& end_object();
  Writer& begin_array();
  Writer& end_array();
  /// Member name inside an object; the next value belongs to it.
  Writer& key(std::string_view k);
  Writer& value(std::string_view s);
  Writer& value(const char* s) { return value(std::string_view(s ? s : "")); }
  Writer& value(const std::string& s) { return value(std::string_view(s)); }
  Writer& value(bool b);
  Writer& value(int i) { return value(static_cast<std::int64_t>(i)); }
  Writer& value(std::int64_t i);
  /// Shortest text that reads back as the same float; null when not finite.
  Writer& value(float f);
  Writer& value(double d);
  Writer& null();
  [[nodiscard]] const std::string& str() const { return out_; }

 private:
  void before_value();
  void newline();
  Writer& close(char bracket);
  std::string out_;
  std::vector<bool> has_items_;  // per open container
  bool after_key_ = false;
};

/// A parsed JSON value.
struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0.0;
  std::string string;
  std::vector<Value> array;
  std::map<std::string, Value> object;

  [[nodiscard]] bool is(Type t) const { return type == t; }
  /// Member by name, or nullptr (also when this is not an object).
  [[nodiscard]] const Value* find(const std::string& name) const;
};

/// Parses a whole document; false with a reason and byte offset in `error` when malformed.
bool parse(std::string_view text, Value& out, std::string* error = nullptr);

}  // namespace engine::json
