// Replays of how the sandbox feels to a new player, checked through their state dumps: the
// pause page stops time, the wheel over the side bar leaves the camera alone, a drop while
// stopped lands where it was let go, and the desert's opening view keeps a dropped body in
// sight.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/replay_fixture.h"

using nlohmann::json;

namespace {

class FeelReplay : public testing_support::ReplayFixture {};

TEST_F(FeelReplay, TimeStandsStillWhileThePausePageIsOpen) {
  play("pause_stops");
  json open = dump("pause_stops_open.json");
  json later = dump("pause_stops_later.json");
  json resumed = dump("pause_stops_resumed.json");
  EXPECT_EQ(open["time_scale"], 0.0);
  EXPECT_EQ(later["time"], open["time"]);
  // Resumed at the speed it had: a second of play is a second of game time.
  EXPECT_EQ(resumed["time_scale"], 1.0);
  EXPECT_NEAR(resumed["time"].get<double>() - later["time"].get<double>(), 1.0, 0.05);
  const json* menu = object(later, "Controllers/SideMenu_Controller");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ((*menu)["fields"]["SideMenu_Controller"]["pause_page_open"], true);
}

TEST_F(FeelReplay, TheWheelOverTheSideBarLeavesTheCameraAlone) {
  play("wheel_side_bar");
  json before = dump("wheel_side_bar_before.json");
  EXPECT_EQ(dump("wheel_side_bar.json")["camera"], before["camera"]);
  // The same turn over the open scene zooms out.
  EXPECT_GT(dump("wheel_side_bar_scene.json")["camera"]["size"].get<double>(),
            before["camera"]["size"].get<double>() + 0.5);
}

TEST_F(FeelReplay, AHumanDroppedWhileStoppedLandsUnderTheDropPoint) {
  play("stopped_drop");
  json held = dump("stopped_drop_held.json");
  json d = dump("stopped_drop.json");
  const std::string chest = "livings_controller/Human/upper_torso";
  const json* held_chest = object(held, chest);
  const json* landed = object(d, chest);
  ASSERT_TRUE(held_chest && landed);
  // Let go at the middle of the view, over (4, 0), not under the side bar.
  const double cam_x = held["camera"]["x"].get<double>();
  EXPECT_EQ(held["time_scale"], 0.0);
  EXPECT_NEAR((*held_chest)["x"].get<double>(), cam_x, 0.1);
  EXPECT_NEAR((*held_chest)["y"].get<double>(), held["camera"]["y"].get<double>(), 0.6);
  EXPECT_NEAR((*landed)["x"].get<double>(), cam_x, 0.6);
  EXPECT_LT((*landed)["y"].get<double>(), (*held_chest)["y"].get<double>() - 1.0);
  EXPECT_GT((*landed)["y"].get<double>(), -4.0);
}

TEST_F(FeelReplay, AHumanDroppedInTheDesertsOpeningViewLandsInSight) {
  play("desert_view", 2);
  json d = dump("desert_view.json");
  const json& cam = d["camera"];
  const double size = cam["size"].get<double>(), cy = cam["y"].get<double>();
  for (const char* part : {"head", "upper_torso", "lower_torso"}) {
    SCOPED_TRACE(part);
    const json* o = object(d, std::string("livings_controller/Human/") + part);
    ASSERT_NE(o, nullptr);
    // On the pit floor (-22.5), and above the view's bottom edge.
    EXPECT_LT((*o)["y"].get<double>(), -18.0);
    EXPECT_GT((*o)["y"].get<double>(), cy - size + 0.3);
  }
}

}  // namespace
