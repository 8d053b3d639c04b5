// The rope and snow replays drive the headless game in scene 1 and are checked through the
// state dumps they write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/replay_fixture.h"
#include "content/scenes.h"
#include "engine/app/host.h"
#include "engine/app/replay.h"
#include "engine/testing/harness.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Finds things by component where the tests don't know the path in advance. The results of
// fields_of are copies, so they stay valid after a temporary dump is gone, as in the snow test.
class ReplayDump : public testing_support::ReplayFixture {
 protected:
  /// The dump fields of the first object carrying the component, or null.
  static json fields_of(const json& d, const std::string& component, std::string* path = nullptr) {
    for (const json& o : d["objects"])
      if (o.contains("fields") && o["fields"].contains(component)) {
        if (path) *path = o.value("path", "");
        return o["fields"][component];
      }
    // Becomes a null json, and path stays as the caller set it. Callers check is_object() before
    // they read a field.
    return nullptr;
  }
  // Matches a part of the name, so a type listed with its namespace in front still counts, as does
  // any longer name that contains it.
  static bool has_component(const json& o, const std::string& type) {
    for (const json& c : o["components"])
      if (c.get<std::string>().find(type) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ReplayDump, RopeCrateReplayHangsARopeOnTheCrate) {
  play("rope_crate");
  // The same checks run on both dumps, just after drawing and after the lift, so pulling on the
  // rope must not loosen the joint or wake the drawer up again.
  for (const char* file : {"rope_crate_drawn.json", "rope_crate.json"}) {
    SCOPED_TRACE(file);
    const json d = dump(file);
    std::string rope_path;
    const json rope = fields_of(d, "rope_line", &rope_path);
    ASSERT_TRUE(rope.is_object()) << "no rope in the dump";
    EXPECT_EQ(rope_path.rfind("Controllers/LineDrawer/", 0), 0u) << rope_path;
    EXPECT_TRUE(rope["dynamic"].get<bool>());
    EXPECT_TRUE(rope["collider_enabled"].get<bool>());
    EXPECT_TRUE(rope["joint_holds_rope"].get<bool>());
    EXPECT_GT(rope["length"].get<double>(), 2.0);
    // The joint lives on the crate that the drag began on.
    const std::string holder = rope["connected_Joint"].get<std::string>();
    // The field holds an object path, which is why it can be passed straight to the lookup below.
    EXPECT_EQ(holder, "Props/crate");
    const json* crate = object(d, holder);
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(has_component(*crate, "FixedJoint"));
    const json drawer = fields_of(d, "LineDrawer");
    ASSERT_TRUE(drawer.is_object());
    EXPECT_EQ(drawer["ropes_"].get<int>(), 1);
    // With both flags false the drawer is idle, so the release ended the stroke and later pointer
    // movement adds nothing to it.
    EXPECT_FALSE(drawer["can_draw"].get<bool>());
    EXPECT_FALSE(drawer["line_started"].get<bool>());
  }
  // Lifted by the rope, the crate hangs in the air below it.
  const json lifted = dump("rope_crate.json");
  const json* crate = object(lifted, "Props/crate");
  const json* rope = object(lifted, "Controllers/LineDrawer/rope");
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(rope, nullptr);
  EXPECT_GT((*crate)["y"].get<double>(), -2.5) << "the crate should hang above the floor";
  // Still fixed where the rope began: the rope's middle half its length from the crate's top.
  const double dx = (*crate)["x"].get<double>() - (*rope)["x"].get<double>();
  const double dy = (*crate)["y"].get<double>() - (*rope)["y"].get<double>();
  // The straight distance is compared, not the height difference, because the crate may swing to
  // one side under the rope. The accepted range is 1.45 to 1.95.
  EXPECT_NEAR(std::hypot(dx, dy), 1.7, 0.25);
}

TEST_F(ReplayDump, SnowReplayFadesTheSnowInWithTheWindLooping) {
  play("snow");
  // Taken in the middle of the fade: the alpha must lie between 0.1 and 0.6, so snow that appears
  // at once, or that never starts to fade in, fails here.
  const json fading = fields_of(dump("snow_fading.json"), "Weather_Controller");
  ASSERT_TRUE(fading.is_object());
  EXPECT_EQ(fading["selected"].get<int>(), 1);
  EXPECT_TRUE(fading["fade_Snow"].get<bool>());
  EXPECT_GT(fading["snowImg_alpha"].get<double>(), 0.1);
  EXPECT_LT(fading["snowImg_alpha"].get<double>(), 0.6);

  const json d = dump("snow.json");
  const json w = fields_of(d, "Weather_Controller");
  ASSERT_TRUE(w.is_object());
  EXPECT_EQ(w["selected"].get<int>(), 1);
  EXPECT_FALSE(w["fade_Snow"].get<bool>());
  EXPECT_GT(w["snowImg"].get<int>(), 0);
  // The fade has to finish on 1 itself; stopping a little short, say at 0.99, would fail even with
  // the fade flag already cleared.
  EXPECT_DOUBLE_EQ(w["snowImg_alpha"].get<double>(), 1.0);
  EXPECT_TRUE(w["snowEffectObject_shown"].get<bool>());
  EXPECT_TRUE(w["snow_playing"].get<bool>());
  EXPECT_FALSE(w["rain_playing"].get<bool>());
  EXPECT_EQ(w["music_clip"].get<std::string>(), "wind_loop");
  EXPECT_TRUE(w["music_loop"].get<bool>());
  const json* holder = object(d, "Snow");
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE((*holder)["active"].get<bool>());
  // The calm loop played from the start; the snow wind took over.
  std::vector<std::string> clips;
  for (const json& s : d["sounds"]) clips.push_back(s.value("clip", ""));
  const auto calm = std::find(clips.begin(), clips.end(), "calm_loop");
  const auto wind = std::find(clips.begin(), clips.end(), "wind_loop");
  EXPECT_NE(calm, clips.end());
  EXPECT_NE(wind, clips.end());
  // Both iterators are the first occurrence in the dump's sound list, so this compares positions.
  // It also fails when the calm loop is missing, since end() is never less than the wind's
  // position, and nothing is dereferenced.
  EXPECT_LT(calm, wind);
}

}  // namespace

// The map's rope tools and weather buttons, pressed as the player presses them.
#include "content/sandbox_map.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "sandbox/LineDrawer.h"
#include "sandbox/Weather_Controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/toolMenu_Controller.h"

namespace {

// Builds the real map and clicks its buttons by object name, so it checks the wiring from button
// to controller as well as the controllers themselves. Renaming a button in the map breaks the
// lookup here.
TEST(SandboxMapRopesWeather, RopeToolsSelectTheRopeStateWithTheirTypeAndPicture) {
  engine::testing::Harness h;
  h.runtime().register_scene(1, content::build_sandbox_map);
  h.runtime().load_scene(1);
  h.frame();
  auto* tools = engine::find_object_of_type<toolMenu_Controller>();
  auto* drawer = engine::find_object_of_type<LineDrawer>();
  ASSERT_NE(tools, nullptr);
  ASSERT_NE(drawer, nullptr);
  ASSERT_EQ(tools->tool_btns.size(), 5u);
  // Two templates match the two rope tools: indices 3 and 4 become rope types 0 and 1 by
  // subtracting 3.
  ASSERT_EQ(drawer->lineTemplate.size(), 2u);
  struct Case {
    const char* button;
    int index;
  };
  // The cable comes first so that the second click has to bring the rope type back from 1 to 0.
  // With the order reversed, a type that was 0 from the start could hide a rope button that sets
  // nothing.
  for (const Case& c : {Case{"tool_cable", 4}, Case{"tool_rope", 3}}) {
    SCOPED_TRACE(c.button);
    engine::Object* obj = h.scene().find(c.button);
    ASSERT_NE(obj, nullptr);
    obj->get_component<engine::ui::Button>()->click();
    EXPECT_EQ(cam_controll::Instance()->GAME_STATE, cam_controll::ROPE_STATE);
    EXPECT_EQ(drawer->rope_type, c.index - 3);
    EXPECT_EQ(tools->selected, c.index);
    // The main button takes over the picture of the clicked tool, and its colour must be full
    // white so that the picture shows untinted.
    EXPECT_TRUE(tools->mainBtn->texture == obj->get_component<engine::ui::Image>()->texture);
    EXPECT_EQ(tools->mainBtn->color, (engine::Color{1, 1, 1, 1}));
  }
  // Each weather button reaches the weather through the side menu.
  auto* weather = engine::find_object_of_type<Weather_Controller>();
  ASSERT_NE(weather, nullptr);
  // Normal comes last so that its click has to replace the snow; as the first click it could pass
  // without doing anything.
  for (auto [name, index] : {std::pair{"Weather_Rain", Weather_Controller::RAINING},
                             std::pair{"Weather_Snow", Weather_Controller::SNOWING},
                             std::pair{"Weather_Normal", Weather_Controller::NORMAL}}) {
    engine::Object* obj = h.scene().find(name);
    ASSERT_NE(obj, nullptr) << name;
    obj->get_component<engine::ui::Button>()->click();
    EXPECT_EQ(weather->selected, index) << name;
  }
}

}  // namespace
