// Level 1 played headless from its replays: finished on the keys and the aim stick, and lost
// in the pit and revived for a video, checked through the state dumps they write.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/replay_fixture.h"

namespace {

using nlohmann::json;

class LevelReplay : public testing_support::ReplayFixture {
 protected:
  static bool shown(const json& d, const std::string& path) {
    const json* o = object(d, path);
    EXPECT_NE(o, nullptr) << path;
    return o && (*o)["active"].get<bool>();
  }
  static json setup_fields(const json& d) {
    const json* o = object(d, "Controllers/level_setup");
    EXPECT_NE(o, nullptr);
    return o ? (*o)["fields"]["level_setup"] : json::object();
  }
};

TEST_F(LevelReplay, TheFirstLevelIsFinishedAndTheNextOneUnlocked) {
  play("level1_finish", 5);
  json won = dump("level1_finish_won.json");
  EXPECT_EQ(won["scene"], 5);
  EXPECT_TRUE(shown(won, "Canvas/WinScreen"));
  EXPECT_FALSE(shown(won, "Canvas/LostScreen"));
  EXPECT_TRUE(setup_fields(won)["game_end"].get<bool>());
  EXPECT_TRUE(setup_fields(won)["player_alive"].get<bool>());
  // The player got there past both pits and both enemies, on its feet, to the flag at 66.
  const json* chest = object(won, "livings_controller/Player/chest");
  ASSERT_NE(chest, nullptr);
  EXPECT_GT((*chest)["x"].get<double>(), 65.0);
  for (const char* enemy : {"livings_controller/Enemy_1", "livings_controller/Enemy_2"}) {
    const json* e = object(won, enemy);
    ASSERT_NE(e, nullptr) << enemy;
    EXPECT_TRUE((*e)["fields"]["Body_Controller"]["is_dead"].get<bool>()) << enemy;
  }
  EXPECT_GT((*chest)["y"].get<double>(), 0.0);
  EXPECT_EQ(won["store"]["4AF77f0u9"], 2) << "the unlock is kept from the win on";

  json next = dump("level1_finish.json");
  EXPECT_EQ(next["scene"], 6);
  EXPECT_EQ(next["store"]["4AF77f0u9"], 2);
}

TEST_F(LevelReplay, APitLosesTheLevelAndAWatchedVideoRevivesBesideIt) {
  play("level1_die_revive", 5);
  json lost = dump("level1_die_revive_lost.json");
  EXPECT_TRUE(shown(lost, "Canvas/LostScreen"));
  json f = setup_fields(lost);
  EXPECT_TRUE(f["game_end"].get<bool>());
  // The pit's respawn point, on its near side.
  EXPECT_NEAR(f["death_pos.x"].get<double>(), 11.9, 1e-4);
  const json* fallen = object(lost, "livings_controller/Player/chest");
  ASSERT_NE(fallen, nullptr);
  EXPECT_LT((*fallen)["y"].get<double>(), -0.3) << "down in the pit";
  // The view stays at the ground line, where a standing body would hold it, not down the pit.
  const json* view = object(lost, "Main Camera");
  ASSERT_NE(view, nullptr);
  EXPECT_NEAR((*view)["y"].get<double>(), 1.3 - 1.8, 0.3);
  EXPECT_GT((*view)["y"].get<double>(), (*fallen)["y"].get<double>());

  json back = dump("level1_die_revive.json");
  EXPECT_FALSE(shown(back, "Canvas/LostScreen"));
  f = setup_fields(back);
  EXPECT_FALSE(f["game_end"].get<bool>());
  EXPECT_TRUE(f["player_alive"].get<bool>());
  const json* player = object(back, "livings_controller/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR((*player)["x"].get<double>(), 11.9 - 1.5, 1e-4);
  const json* chest = object(back, "livings_controller/Player/chest");
  ASSERT_NE(chest, nullptr);
  EXPECT_GT((*chest)["y"].get<double>(), 0.5) << "standing on the ground before the pit";
  EXPECT_LT((*chest)["x"].get<double>(), 14.0);
  const json* cam = object(back, "Main Camera");
  ASSERT_NE(cam, nullptr);
  // A third of the view's half-width ahead of the new body (at 1280x720).
  EXPECT_NEAR((*cam)["x"].get<double>() - (*chest)["x"].get<double>(), 5.5 * 16.0 / 9.0 / 3.0, 1.0)
      << "the camera follows the new body";
}

TEST_F(LevelReplay, TheFirstLevelIsWonOnTheKeysAloneAndTheUnlockKeptWithoutNext) {
  play("level1_keys_win", 5);
  json won = dump("level1_keys_win.json");
  EXPECT_EQ(won["scene"], 5) << "next was never pressed";
  EXPECT_TRUE(shown(won, "Canvas/WinScreen"));
  json f = setup_fields(won);
  EXPECT_TRUE(f["player_alive"].get<bool>());
  EXPECT_TRUE(f["aim_by_keys"].get<bool>());
  EXPECT_GE(f["coins_taken"].get<int>(), 5);
  EXPECT_GT(f["run_time"].get<double>(), 30.0);
  for (const char* enemy : {"livings_controller/Enemy_1", "livings_controller/Enemy_2"}) {
    const json* e = object(won, enemy);
    ASSERT_NE(e, nullptr) << enemy;
    EXPECT_TRUE((*e)["fields"]["Body_Controller"]["is_dead"].get<bool>()) << "shot on the keys";
  }
  EXPECT_EQ(won["store"]["4AF77f0u9"], 2);
}

TEST_F(LevelReplay, TimeStandsStillWhileThePausePageIsOpen) {
  play("level_pause", 5);
  json open = dump("level_pause_open.json");
  json still = dump("level_pause_still.json");
  json resumed = dump("level_pause_resumed.json");
  json left = dump("level_pause_exit.json");
  EXPECT_TRUE(shown(open, "Canvas/Pause_Page"));
  EXPECT_EQ(open["time_scale"], 0.0);
  EXPECT_TRUE(setup_fields(open)["paused"].get<bool>());
  // Two seconds later nothing has moved and no game time has passed.
  EXPECT_EQ(still["time"], open["time"]);
  const json* a = object(open, "livings_controller/Player/chest");
  const json* b = object(still, "livings_controller/Player/chest");
  ASSERT_TRUE(a && b);
  EXPECT_EQ((*a)["x"], (*b)["x"]);
  EXPECT_EQ((*a)["y"], (*b)["y"]);
  EXPECT_EQ(open["camera"], still["camera"]);

  EXPECT_FALSE(shown(resumed, "Canvas/Pause_Page"));
  EXPECT_EQ(resumed["time_scale"], 1.0);
  const json* c = object(resumed, "livings_controller/Player/chest");
  ASSERT_NE(c, nullptr);
  EXPECT_GT((*c)["x"].get<double>(), (*b)["x"].get<double>() + 1.0) << "the walk goes on";

  EXPECT_EQ(left["scene"], 0);
  EXPECT_EQ(left["time_scale"], 1.0) << "the start menu runs at normal speed";
}

}  // namespace
