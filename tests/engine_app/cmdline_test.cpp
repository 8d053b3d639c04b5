/*
 * Checks that parse_command_line() either fills an Options from the arguments and returns true, or
 * returns false with a reason in the error text and leaves the Options alone. Most tests pass a
 * list without the program name; the last uses the argc and argv form, which skips it. The rules
 * across options are covered too, such as a headless run needing something that ends it.
 */
#include "engine/app/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Options;
using engine::parse_command_line;

namespace {

TEST(CommandLine, DefaultsWithNoArguments) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse_command_line(std::vector<std::string>{}, o, error)) << error;
  EXPECT_EQ(o.scene, 0);
  EXPECT_FALSE(o.headless);
  // Frames and seed are optional values, so "not given" stays distinct from a given 0.
  EXPECT_FALSE(o.frames.has_value());
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_TRUE(o.data_dir.empty());
  EXPECT_FALSE(o.help);
}

TEST(CommandLine, EveryOptionInBothSpellings) {
  // Both lists must give the same result. They also cover a path with a space, a size with a small
  // and a capital X, and the largest 64-bit seed, 2^64 - 1.
  const std::vector<std::vector<std::string>> forms{
      {"--scene", "3", "--data-dir", "/tmp/d x", "--headless", "--frames", "120", "--size",
       "640x480", "--seed", "18446744073709551615", "--replay", "r.txt", "--screenshot", "o.png",
       "--dump-state", "s.json"},
      {"--scene=3", "--data-dir=/tmp/d x", "--headless", "--frames=120", "--size=640X480",
       "--seed=18446744073709551615", "--replay=r.txt", "--screenshot=o.png",
       "--dump-state=s.json"},
  };
  for (const auto& args : forms) {
    // Fresh for each form, so that values left by the first cannot hide an option the second
    // failed to set.
    Options o;
    std::string error;
    ASSERT_TRUE(parse_command_line(args, o, error)) << error;
    EXPECT_EQ(o.scene, 3);
    EXPECT_EQ(o.data_dir, "/tmp/d x");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.replay, "r.txt");
    EXPECT_EQ(o.screenshot, "o.png");
    EXPECT_EQ(o.dump_state, "s.json");
  }
}

TEST(CommandLine, HelpAndZeroFrames) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse_command_line({"--help"}, o, error));
  EXPECT_TRUE(o.help);
  ASSERT_TRUE(parse_command_line({"--headless", "--frames", "0"}, o, error)) << error;
  // Zero frames is a real value and satisfies the stop condition of a headless run.
  EXPECT_EQ(o.frames, 0);
  ASSERT_TRUE(parse_command_line({"--headless", "--replay", "x"}, o, error)) << error;
  // The same Options held 0 frames from the parse before, so a successful parse also clears what
  // its arguments do not name.
  EXPECT_FALSE(o.frames.has_value());
}

TEST(CommandLine, ListScenesNeedsNoStopCondition) {
  Options o;
  std::string error;
  // Listing scenes lifts the demand for --frames or --replay that a headless run otherwise has.
  ASSERT_TRUE(parse_command_line({"--headless", "--list-scenes"}, o, error)) << error;
  EXPECT_TRUE(o.list_scenes);
  EXPECT_FALSE(parse_command_line({"--list-scenes=1"}, o, error));
  EXPECT_NE(error.find("takes no value"), std::string::npos) << error;
}

TEST(CommandLine, BadArgumentsAreRejectedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;  // part of the error text
  };
  // Each reason is only a piece of the message, enough to show which check refused the input. The
  // seed 18446744073709551616 is one more than 64 bits can hold, and the scene number of twenty
  // digits must be refused too, not wrapped round.
  const std::vector<Case> cases{
      {{"--scene"}, "--scene needs"},
      {{"--scene", "-1"}, "--scene needs a scene number"},
      {{"--scene", "two"}, "'two'"},
      {{"--scene", "1.5"}, "'1.5'"},
      {{"--scene", "99999999999999999999"}, "--scene"},
      {{"--scene="}, "empty value"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "10x"}, "'10x'"},
      {{"--size", "1280"}, "--size needs WxH"},
      {{"--size", "0x720"}, "--size"},
      {{"--size", "1280x"}, "--size"},
      {{"--size", "x720"}, "--size"},
      {{"--size", "100000x100"}, "--size"},
      {{"--size", "12 80x720"}, "--size"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--replay"}, "--replay needs a file"},
      {{"--screenshot", ""}, "empty value"},
      {{"--headless=yes"}, "takes no value"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--headless"}, "--headless needs --frames N or --replay FILE"},
  };
  for (const Case& c : cases) {
    Options o;
    // Differs from the default of 0, so a failed parse that reset the options would show.
    o.scene = 77;
    std::string error;
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_FALSE(parse_command_line(c.args, o, error)) << joined;
    EXPECT_NE(error.find(c.reason), std::string::npos) << joined << "-> " << error;
    EXPECT_EQ(o.scene, 77) << "a failed parse leaves the options alone: " << joined;
  }
}

TEST(CommandLine, UsageLineNamesEveryOption) {
  const std::string u = engine::usage_line();
  // A result of 0 means that the text starts with these words.
  EXPECT_EQ(u.rfind("usage: ragyard", 0), 0u);
  for (const char* opt :
       {"--scene N", "--data-dir DIR", "--headless", "--frames N", "--size WxH", "--seed N",
        "--replay FILE", "--screenshot FILE", "--dump-state FILE", "--list-scenes", "--help"})
    EXPECT_NE(u.find(opt), std::string::npos) << opt;
  // The usage text has no line break, not even at its end, so whoever prints it must add one.
  EXPECT_EQ(u.find('\n'), std::string::npos);
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
  const char* argv[] = {"ragyard", "--scene", "2", nullptr};
  Options o;
  std::string error;
  // The count of 3 includes the program name but not the closing null pointer.
  ASSERT_TRUE(parse_command_line(3, argv, o, error)) << error;
  EXPECT_EQ(o.scene, 2);
}

}  // namespace
