// Settings on the real content: the effects volume reaches every clip, the left-handed layout
// mirrors the HUD, and the settings replays checked through their dumps.
#include "engine/core/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/replay_fixture.h"
#include "content/scenes.h"
#include "engine/app/host.h"
#include "engine/app/replay.h"
#include "engine/app/state_dump.h"
#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "engine/testing/harness.h"

using engine::Settings;
using nlohmann::json;

namespace {

// Plays a replay on scene `scene` with the given stored settings; the runtime stays for checks.
void play(engine::testing::Harness& h, int scene, const std::string& replay,
          const std::map<std::string, int>& stored) {
  auto store = std::make_unique<engine::MemoryStore>();
  for (const auto& [k, v] : stored) store->set(k, v);
  h.runtime().set_store(std::move(store));
  testing_support::open_scene(h, scene);
  testing_support::run_headless(h, testing_support::replay_events(replay));
}

TEST(SettingsOnContent, EffectsVolumeZeroPlaysEveryClipAtZeroAndMusicAtItsOwnVolume) {
  engine::testing::Harness h;
  play(h, 1, "throw_crate", {{"settings.effects_volume", 0}, {"settings.music_volume", 40}});
  int effects = 0, loops = 0;
  for (const engine::PlayedSound& s : h.audio().played()) {
    if (s.loop) {
      ++loops;
      EXPECT_GT(s.volume, 0.0f) << s.clip;  // the background loop is music
    } else {
      ++effects;
      EXPECT_EQ(s.volume, 0.0f) << s.clip;
    }
  }
  EXPECT_GE(effects, 3) << "the throw played hardly any sound";
  EXPECT_GT(loops, 0);
}

TEST(SettingsOnContent, AVolumeChangeReachesALoopThatPlays) {
  engine::testing::Harness h;
  play(h, 1, "spawn_ragdoll", {});
  ASSERT_GT(h.audio().active_loops(), 0);
  engine::Settings& s = h.runtime().settings();
  // The map's background loop: the first loop started.
  int handle = -1;
  for (int i = 0; i < 64 && handle < 0; ++i)
    if (h.audio().loop_volume(i) >= 0.0f) handle = i;
  ASSERT_GE(handle, 0);
  const float at_70 = h.audio().loop_volume(handle);
  ASSERT_GT(at_70, 0.0f);
  s.set(Settings::MusicVolume, 35);
  EXPECT_NEAR(h.audio().loop_volume(handle), at_70 * 0.5f, 1e-5f);
  s.set(Settings::Mute, 1);
  EXPECT_EQ(h.audio().loop_volume(handle), 0.0f);
}

struct Box {
  double x, y, w, h;
};

// Every control in a dump by path, with its rectangle and whether it hangs from the screen.
std::map<std::string, std::pair<Box, bool>> controls(engine::Runtime& rt) {
  std::map<std::string, std::pair<Box, bool>> out;
  const json d = json::parse(engine::state_dump_json(rt));
  for (const json& o : d["objects"]) {
    if (!o.contains("control")) continue;
    const json& r = o["control"]["screen_rect"];
    out[o["path"]] = {{r["x"], r["y"], r["w"], r["h"]}, o["control"]["screen_placed"]};
  }
  return out;
}

class LeftHanded : public ::testing::TestWithParam<int> {};

// Every control hung from the screen lands at its mirror image; every control inside one
// moves with it, unchanged in size; controls that fill the screen stay.
TEST_P(LeftHanded, MirrorsEveryControlOfTheHud) {
  engine::testing::Harness h;
  testing_support::open_scene(h, GetParam());
  h.frame(2);
  const auto right = controls(h.runtime());
  h.runtime().settings().set(Settings::LeftHanded, 1);
  const auto left = controls(h.runtime());
  ASSERT_EQ(left.size(), right.size());
  const double W = h.runtime().screen_width;
  int placed = 0;
  for (const auto& [path, entry] : right) {
    const Box& r = entry.first;
    ASSERT_TRUE(left.count(path)) << path;
    const Box& l = left.at(path).first;
    // The nearest control on the path that hangs from the screen decides the move.
    std::string owner;
    for (std::string p = path;; p = p.substr(0, p.rfind('/'))) {
      if (right.count(p) && right.at(p).second) owner = p;
      if (p.find('/') == std::string::npos) break;
    }
    double dx = 0.0;
    if (!owner.empty()) {
      const Box& o = right.at(owner).first;
      dx = (W - o.x - o.w) - o.x;
    }
    placed += entry.second;
    EXPECT_NEAR(l.x, r.x + dx, 0.01) << path;
    EXPECT_NEAR(l.y, r.y, 0.01) << path;
    EXPECT_NEAR(l.w, r.w, 0.01) << path;
    EXPECT_NEAR(l.h, r.h, 0.01) << path;
  }
  // The start menu is no play screen: its map cards keep their order.
  if (GetParam() == 0)
    EXPECT_EQ(placed, 0);
  else
    EXPECT_GT(placed, 5);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LeftHanded, ::testing::Values(0, 1, 5));

TEST(LeftHandedLayout, SwapsTheSideBarAndTheTools) {
  engine::testing::Harness h;
  testing_support::open_scene(h, 1);
  h.frame(2);
  h.runtime().settings().set(Settings::LeftHanded, 1);
  const auto c = controls(h.runtime());
  const double mid = h.runtime().screen_width / 2.0;
  EXPECT_GT(c.at("Canvas/MenuSide").first.x, mid);
  EXPECT_LT(c.at("Canvas/ToolButton").first.x, mid);
}

TEST(LargeControls, GrowEveryControlHungFromTheScreenAndKeepItOnScreen) {
  engine::testing::Harness h;
  testing_support::open_scene(h, 1);
  h.frame(2);
  const auto normal = controls(h.runtime());
  h.runtime().settings().set(Settings::Controls, 1);
  const auto large = controls(h.runtime());
  const double W = h.runtime().screen_width, H = h.runtime().screen_height;
  for (const auto& [path, entry] : normal) {
    const Box& n = entry.first;
    const Box& l = large.at(path).first;
    if (!entry.second) continue;
    EXPECT_GE(l.w, n.w - 0.01) << path;
    EXPECT_LE(l.w, n.w * Settings::kLargeControls + 0.01) << path;
    // Scaled alike on both axes.
    if (n.w > 0 && n.h > 0) {
      EXPECT_NEAR(l.w / n.w, l.h / n.h, 1e-3) << path;
    }
    if (n.w <= W && n.h <= H) {
      EXPECT_LE(l.w, W + 0.01) << path;
      EXPECT_LE(l.h, H + 0.01) << path;
    }
  }
  const Box& tool_n = normal.at("Canvas/ToolButton").first;
  const Box& tool_l = large.at("Canvas/ToolButton").first;
  EXPECT_NEAR(tool_l.w, tool_n.w * Settings::kLargeControls, 0.01);
  // Still in its corner, the margin grown with it.
  EXPECT_NEAR(W - tool_l.x - tool_l.w, (W - tool_n.x - tool_n.w) * Settings::kLargeControls, 0.01);
}

class SettingsReplay : public testing_support::ReplayFixture {};

TEST_F(SettingsReplay, BloodOffAHumanFallsDownTheShaftDiesAndLeavesNoSplat) {
  play("settings_blood_off", 3);
  const json set = dump("settings_blood_off_set.json");
  EXPECT_EQ(set["settings"]["blood"], "off");
  EXPECT_EQ(set["store"]["settings.blood"], 2);
  const json d = dump("settings_blood_off.json");
  bool found = false;
  for (const json& o : d["objects"]) {
    const std::string path = o.value("path", "");
    EXPECT_NE(path.rfind("Splat_Parents/", 0), 0u) << path;
    if (path.find("/splat_") != std::string::npos) {
      EXPECT_FALSE(o["active"].get<bool>()) << path;
    }
    if (o.contains("fields") && o["fields"].contains("Body_Controller")) {
      found = true;
      EXPECT_TRUE(o["fields"]["Body_Controller"]["is_dead"].get<bool>());
      const json* chest = object(d, path + "/chest");
      ASSERT_NE(chest, nullptr);
      EXPECT_LT((*chest)["y"].get<double>(), -150.0) << "fell down the shaft";
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(SettingsReplay, LeftHandedAHumanComesInFromTheSideBarOnTheRight) {
  play("settings_left_hand", 1);
  const json set = dump("settings_left_hand_set.json");
  EXPECT_EQ(set["settings"]["left_handed"], true);
  const json* side = object(set, "Canvas/MenuSide");
  ASSERT_NE(side, nullptr);
  EXPECT_GT((*side)["control"]["screen_rect"]["x"].get<double>(), 640.0);
  const json d = dump("settings_left_hand.json");
  const json* human = object(d, "livings_controller/Human");
  ASSERT_NE(human, nullptr);
  EXPECT_FALSE((*human)["fields"]["Body_Controller"]["is_dead"].get<bool>());
  // Let go over the room and standing on its floor.
  const json* chest = object(d, "livings_controller/Human/chest");
  ASSERT_NE(chest, nullptr);
  EXPECT_GT((*chest)["y"].get<double>(), -3.5);
}

}  // namespace
