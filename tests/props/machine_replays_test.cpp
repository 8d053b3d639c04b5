// The committed machine replay drives the headless game in scene 1 through the side bar and
// the item menu; its state dumps show where the motor cart went.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "common/replay_fixture.h"

using nlohmann::json;

namespace {

class MachineReplay : public testing_support::ReplayFixture {};

TEST_F(MachineReplay, MotorCartDrivesAwayFromWhereItWasDropped) {
  play("motor_cart");
  const json dropped = dump("motor_cart_dropped.json");
  const json* before = object(dropped, "Props/Motor_Cart");
  ASSERT_NE(before, nullptr);
  const json& off = (*before)["fields"]["gear_motorized_controll"];
  EXPECT_FALSE(off["Move_"].get<bool>());
  EXPECT_FALSE(off["is_Activated"].get<bool>());
  const double floor_y = -4.0;
  EXPECT_LT((*before)["y"].get<double>(), floor_y + 1.0) << "resting on the floor";

  const json d = dump("motor_cart.json");
  const json* after = object(d, "Props/Motor_Cart");
  ASSERT_NE(after, nullptr);
  const json& on = (*after)["fields"]["gear_motorized_controll"];
  EXPECT_TRUE(on["Move_"].get<bool>());
  EXPECT_TRUE(on["is_Activated"].get<bool>());
  // Well along the floor to the right, still on its wheels.
  EXPECT_GT((*after)["x"].get<double>(), (*before)["x"].get<double>() + 8.0);
  EXPECT_LT((*after)["y"].get<double>(), floor_y + 1.0);
  EXPECT_NEAR(std::remainder((*after)["rot"].get<double>(), 360.0), 0.0, 10.0);
}

}  // namespace
