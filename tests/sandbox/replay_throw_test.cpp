// The committed replay drives the headless game in scene 1: a crate is grabbed, swung and
// thrown, and the state dumps show it in the air and then landed somewhere else.
#include <gtest/gtest.h>

#include <cmath>

#include "common/replay_fixture.h"

namespace {

class SandboxReplay : public testing_support::ReplayFixture {};

TEST_F(SandboxReplay, ThrowCrateReplayMovesTheCrate) {
  play("throw_crate");
  const nlohmann::json in_flight = dump("throw_crate_in_flight.json");
  const nlohmann::json at_end = dump("throw_crate.json");
  const nlohmann::json* flying = object(in_flight, "Props/crate");
  const nlohmann::json* landed = object(at_end, "Props/crate");
  ASSERT_NE(flying, nullptr);
  ASSERT_NE(landed, nullptr);
  // It was dropped on the floor at (8, -3.5).
  EXPECT_GT((*flying)["y"].get<double>(), -2.0)
      << "the crate should be in the air just after the throw";
  EXPECT_GT(std::abs((*landed)["x"].get<double>() - 8.0), 1.0)
      << "the throw should have carried it sideways";
}

}  // namespace
