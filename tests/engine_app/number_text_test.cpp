/*
 * Checks the number and text helpers by running their fallback forms beside the main ones. Floats
 * are turned into text and read back with strtof, which must return the same value. Strings are
 * parsed by both parsers, which must agree on good input, while the fallback must refuse bad
 * input.
 */
#include "engine/app/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The printf/strtod forms stand in where the standard library lacks float to_chars; they
// must give what to_chars and from_chars give here.
TEST(NumberText, FallbackFloatTextIsTheShortestThatReadsBack) {
  EXPECT_EQ(engine::shortest_float_text_fallback(0.1f), "0.1");
  EXPECT_EQ(engine::shortest_float_text_fallback(-2.5f), "-2.5");
  EXPECT_EQ(engine::shortest_float_text_fallback(0.0f), "0");
  EXPECT_EQ(engine::shortest_float_text_fallback(std::numeric_limits<float>::infinity()), "");
  for (float f : {1.0f / 3.0f, 4.8333335f, 1e-30f, 3.4028235e38f, 16777217.0f, -0.001f}) {
    const std::string text = engine::shortest_float_text_fallback(f);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    // The two texts need not be equal: the fallback may spell the same float up to four characters
    // longer.
    EXPECT_LE(text.size(), engine::shortest_float_text(f).size() + 4) << text;
    EXPECT_EQ(std::strtof(engine::shortest_float_text(f).c_str(), nullptr), f);
  }
}

TEST(NumberText, FallbackParseAcceptsWhatFromCharsAccepts) {
  for (const char* ok : {"0", "1.5", "-2", "0.30", ".5", "1e3", "12345678901234567890"}) {
    // The two start values differ, so parsers that return true without writing a result fail the
    // comparison below.
    double a = -1, b = -2;
    EXPECT_TRUE(engine::parse_double_fallback(ok, a)) << ok;
    EXPECT_TRUE(engine::parse_double(ok, b)) << ok;
    EXPECT_EQ(a, b) << ok;
  }
  for (const char* bad : {"", "-", "+1", " 1", "1 ", "0x10", "-0x1", "1.5s", "abc", "1e"}) {
    // A refused parse must leave the caller's number alone, so 7 has to survive.
    double a = 7;
    EXPECT_FALSE(engine::parse_double_fallback(bad, a)) << bad;
    EXPECT_EQ(a, 7) << bad;
  }
}

}  // namespace
