/*
 * Writes JSON text piece by piece and parses JSON text into a tree of Values. In the writer, keys,
 * values and opening brackets all pass through before_value(), which uses has_items_ and
 * after_key_ to decide on commas and line breaks. Reading goes through parse(), which clears the
 * result and runs a Parser over the text once. Both sides check text with utf8_length(), but
 * quote() replaces bad bytes while the parser refuses them.
 */
#include "engine/app/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::json {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid.
std::size_t utf8_length(std::string_view s, std::size_t i) {
  // Plain char may be signed, so without the cast a byte such as 0xc3 could turn negative and
  // break the comparisons.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n;
  std::uint32_t cp;
  if (c < 0x80) return 1;
  if ((c & 0xe0) == 0xc0) {
    n = 2;
    cp = c & 0x1f;
  } else if ((c & 0xf0) == 0xe0) {
    n = 3;
    cp = c & 0x0f;
  } else if ((c & 0xf8) == 0xf0) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this also keeps the loop below within
  // bounds.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3f);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid.
  static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // kMin is indexed by length: the bytes C0 80 decode to 0, which is below the 0x80 where two
  // bytes begin, so they are refused.
  if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}

// Expects a valid code point and does no checking; the parser rules out lone surrogates first. For
// example, 0xe9 becomes 0xc3 (0xc0 | 3) and 0xa9 (0x80 | 0x29).
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

}  // namespace

std::string quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The `continue` in each case belongs to the for loop, so an escaped character skips the code
    // below the switch.
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      case '\b':
        out += "\\b";
        ++i;
        continue;
      case '\f':
        out += "\\f";
        ++i;
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
      continue;
    }
    const std::size_t n = utf8_length(s, i);
    if (n == 0) {
      // Writes U+FFFD and moves on by one byte only, so good text after a bad lead byte survives:
      // C3 followed by 'A' gives the replacement and then 'A'.
      out += "\xef\xbf\xbd";
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  out += '"';
  return out;
}

// Indents by the number of open containers, so callers must push or pop has_items_ according to
// the level they want.
void Writer::newline() {
  out_ += '\n';
  out_.append(has_items_.size() * 2, ' ');
}

// A value right after a key stays on the key's line and uses up the flag. At the top level nothing
// is added. Otherwise a comma goes in front of all but the container's first item, and the item
// starts a new line.
void Writer::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_items_.empty()) return;
  if (has_items_.back()) out_ += ',';
  has_items_.back() = true;
  newline();
}

Writer& Writer::begin_object() {
  // Must come before the push, so that the comma and indentation are those of the enclosing
  // container.
  before_value();
  out_ += '{';
  has_items_.push_back(false);
  return *this;
}

// Pops before newline() so that the bracket lines up with the line that opened it. An empty
// container stays on one line as {} or []. With nothing open, the call does nothing.
Writer& Writer::close(char bracket) {
  if (has_items_.empty()) return *this;
  const bool had = has_items_.back();
  has_items_.pop_back();
  if (had) newline();
  out_ += bracket;
  return *this;
}

Writer& Writer::end_object() {
  return close('}');
}

Writer& Writer::begin_array() {
  before_value();
  out_ += '[';
  has_items_.push_back(false);
  return *this;
}

Writer& Writer::end_array() {
  return close(']');
}

Writer& Writer::key(std::string_view k) {
  // The key takes the comma and line break for the whole member; after_key_ then keeps its value
  // from adding another.
  before_value();
  out_ += quote(k);
  out_ += ": ";
  after_key_ = true;
  return *this;
}

Writer& Writer::value(std::string_view s) {
  before_value();
  out_ += quote(s);
  return *this;
}

Writer& Writer::value(bool b) {
  before_value();
  out_ += b ? "true" : "false";
  return *this;
}

Writer& Writer::value(std::int64_t i) {
  before_value();
  out_ += std::to_string(i);
  return *this;
}

Writer& Writer::value(float f) {
  // Tested before before_value() because null() calls that itself; calling it twice could add a
  // second comma.
  if (!std::isfinite(f)) return null();
  before_value();
  char buf[32];
  // Works on the float itself: 0.1f prints as 0.1, whereas widening it to double first would print
  // 0.10000000149011612. to_chars also ignores the locale and adds no terminating null, hence the
  // append up to r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  out_.append(buf, r.ptr);
  return *this;
}

Writer& Writer::value(double d) {
  if (!std::isfinite(d)) return null();
  before_value();
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  out_.append(buf, r.ptr);
  return *this;
}

Writer& Writer::null() {
  before_value();
  out_ += "null";
  return *this;
}

// The pointer leads into this value's own map, so it is good only while that member exists.
const Value* Value::find(const std::string& name) const {
  if (type != Type::Object) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &it->second;
}

namespace {

// Recursive descent over a view of the text, which must outlive the parser. Each parse function
// starts with i_ on the first character of its item and leaves it just past the end. On failure i_
// stays where parsing stopped, and report() uses it as the offset.
class Parser {
 public:
  explicit Parser(std::string_view t) : t_(t) {}

  bool document(Value& out, std::string* error) {
    skip_ws();
    if (!parse_value(out, 0)) return report(error);
    skip_ws();
    if (i_ != t_.size()) {
      why_ = "trailing characters";
      return report(error);
    }
    return true;
  }

 private:
  // Bounds the recursion, and with it the stack. The root has depth 0, so 257 nested empty arrays
  // pass and 258 fail.
  static constexpr int kMaxDepth = 256;

  bool report(std::string* error) const {
    if (error) *error = why_ + " at offset " + std::to_string(i_);
    return false;
  }
  bool fail(const char* why) {
    why_ = why;
    return false;
  }
  void skip_ws() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t'))
      ++i_;
  }
  bool literal(std::string_view word) {
    // substr stops at the end of the text, so a cut-off "tru" simply compares unequal. In "nullx"
    // the word matches, and the x is left for the caller to reject.
    if (t_.substr(i_, word.size()) != word) return fail("invalid literal");
    i_ += word.size();
    return true;
  }

  bool parse_value(Value& v, int depth) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    if (i_ >= t_.size()) return fail("unexpected end");
    switch (t_[i_]) {
      case '{':
        return parse_object(v, depth);
      case '[':
        return parse_array(v, depth);
      case '"':
        v.type = Value::Type::String;
        return parse_string(v.string);
      case 't':
        v.type = Value::Type::Bool;
        v.boolean = true;
        return literal("true");
      case 'f':
        v.type = Value::Type::Bool;
        v.boolean = false;
        return literal("false");
      case 'n':
        v.type = Value::Type::Null;
        return literal("null");
      default:
        return parse_number(v);
    }
  }

  bool parse_object(Value& v, int depth) {
    v.type = Value::Type::Object;
    ++i_;
    skip_ws();
    // The empty object is handled here, so the loop can demand a name after every comma; {"a":1,}
    // therefore fails.
    if (i_ < t_.size() && t_[i_] == '}') {
      ++i_;
      return true;
    }
    for (;;) {
      skip_ws();
      if (i_ >= t_.size() || t_[i_] != '"') return fail("expected a member name");
      std::string name;
      if (!parse_string(name)) return false;
      skip_ws();
      if (i_ >= t_.size() || t_[i_] != ':') return fail("expected ':'");
      ++i_;
      skip_ws();
      Value member;
      if (!parse_value(member, depth + 1)) return false;
      // When a name is repeated, the last value replaces the earlier one.
      v.object[name] = std::move(member);
      skip_ws();
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == '}') {
        ++i_;
        return true;
      }
      return fail("expected ',' or '}'");
    }
  }

  bool parse_array(Value& v, int depth) {
    v.type = Value::Type::Array;
    ++i_;
    skip_ws();
    if (i_ < t_.size() && t_[i_] == ']') {
      ++i_;
      return true;
    }
    for (;;) {
      skip_ws();
      Value item;
      // After a trailing comma, as in [1,], this meets the ']' and fails with "invalid value".
      if (!parse_value(item, depth + 1)) return false;
      v.array.push_back(std::move(item));
      skip_ws();
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == ']') {
        ++i_;
        return true;
      }
      return fail("expected ',' or ']'");
    }
  }

  // Expects i_ just past the 'u' and reads exactly four digits, shifting each in from the right:
  // "00e9" gives 0xe9.
  bool hex4(std::uint32_t& out) {
    if (i_ + 4 > t_.size()) return fail("short \\u escape");
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = t_[i_++];
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return fail("bad \\u escape");
    }
    return true;
  }

  bool parse_string(std::string& out) {
    ++i_;  // opening quote
    while (i_ < t_.size()) {
      const auto c = static_cast<unsigned char>(t_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return fail("control character in string");
      if (c != '\\') {
        const std::size_t n = utf8_length(t_, i_);
        if (n == 0) return fail("invalid UTF-8");
        out.append(t_.substr(i_, n));
        i_ += n;
        continue;
      }
      // A backslash as the last character leaves the while loop and is reported as an unterminated
      // string.
      if (++i_ >= t_.size()) break;
      const char e = t_[i_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t cp;
          if (!hex4(cp)) return false;
          if (cp >= 0xd800 && cp <= 0xdbff) {
            std::uint32_t lo;
            if (t_.substr(i_, 2) != "\\u") return fail("lone surrogate");
            i_ += 2;
            if (!hex4(lo)) return false;
            if (lo < 0xdc00 || lo > 0xdfff) return fail("lone surrogate");
            cp = 0x10000 + ((cp - 0xd800) << 10) + (lo - 0xdc00);
          } else if (cp >= 0xdc00 && cp <= 0xdfff) {
            return fail("lone surrogate");
          }
          append_utf8(out, cp);
          break;
        }
        default:
          return fail("bad escape");
      }
    }
    return fail("unterminated string");
  }

  // Scans the grammar before converting, because from_chars alone would also take forms such as
  // "inf" or "01".
  bool parse_number(Value& v) {
    // JSON's grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const std::size_t start = i_;
    auto digits = [&] {
      const std::size_t s = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ > s;
    };
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    // A leading zero stands alone, so in "01" the number ends after the 0 and the caller rejects
    // the 1.
    if (i_ < t_.size() && t_[i_] == '0')
      ++i_;
    else if (!digits())
      return fail("invalid value");
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (!digits()) return fail("invalid number");
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (!digits()) return fail("invalid number");
    }
    v.type = Value::Type::Number;
    auto r = std::from_chars(t_.data() + start, t_.data() + i_, v.number);
    if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)
      return fail("invalid number");
    return true;
  }

  std::string_view t_;
  std::size_t i_ = 0;
  std::string why_;
};

}  // namespace

bool parse(std::string_view text, Value& out, std::string* error) {
  // Needed because the parser appends to strings and arrays, so old content would mix with the
  // new. `text` must not be a view into `out`. After a failure, `out` may hold the part read so
  // far.
  out = Value{};
  return Parser(text).document(out, error);
}

}  // namespace engine::json
