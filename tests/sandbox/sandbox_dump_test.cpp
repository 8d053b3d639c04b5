// The state dump of the first sandbox map, as a script reads it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/scenes.h"
#include "engine/app/state_dump.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"

namespace {

using nlohmann::json;

// The result points into the dump passed in, so that json must outlive it and must not be
// reassigned while the pointer is in use. An entry without a "path" key reads as an empty string,
// the first match wins, and a path that is absent gives nullptr.
const json* find_path(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

class SandboxDump : public ::testing::Test {
 protected:
  void SetUp() override {
    content::register_scenes(h.runtime());
    h.runtime().load_scene(1);
    h.frame();
  }
  // Drops what the side bar would: a crate and two humans.
  void drop_crate_and_two_humans() {
    auto* props = engine::find_object_of_type<props_controller>();
    auto* livings = engine::find_object_of_type<livings_controller>();
    ASSERT_TRUE(props && livings);
    // The pointer is placed and a frame run before the prop is created, so the drag begins and
    // ends at that world point.
    h.pointer_to_world({8.0f, -3.4f});
    h.frame();
    props->new_Misc(0);
    props->prop_Drag_Released();
    for (float x : {3.45f, 12.35f}) {
      h.pointer_to_world({x, -2.8f});
      h.frame();
      livings->new_Living_Drag_Begin(0);
      livings->living_Drag_Released();
    }
    h.frame(5);
  }
  // A snapshot: the json does not follow the scene, so a test that changes something has to call
  // this again to see it.
  json dump() { return json::parse(engine::state_dump_json(h.runtime())); }
  engine::testing::Harness h;
};

TEST_F(SandboxDump, ListsToolButtonsCrateFlagsAndRagdollHealth) {
  drop_crate_and_two_humans();
  const json d = dump();
  for (const char* tool : {"tool_move", "tool_power", "tool_remove"}) {
    const json* o = find_path(d, std::string("Canvas/ToolMenu/") + tool);
    ASSERT_NE(o, nullptr) << tool;
    const json& c = (*o)["control"];
    const json& r = c["screen_rect"];
    EXPECT_GT(r["w"].get<double>(), 10.0) << tool;
    EXPECT_GT(r["h"].get<double>(), 10.0) << tool;
    EXPECT_GE(r["x"].get<double>(), 0.0) << tool;
    // Position plus size gives the far edge: x 1200 with w 60 ends at 1260 and passes, while w 90
    // ends at 1290 and is off the 1280-pixel screen.
    EXPECT_LE(r["x"].get<double>() + r["w"].get<double>(), 1280.0) << tool;
    EXPECT_GE(r["y"].get<double>(), 0.0) << tool;
    EXPECT_LE(r["y"].get<double>() + r["h"].get<double>(), 720.0) << tool;
    EXPECT_TRUE(c.contains("shown") && c.contains("interactable")) << tool;
  }

  int crates = 0;
  int bodies = 0;
  for (const json& o : d["objects"]) {
    const std::string path = o["path"];
    // rfind with start 0 can match only at the beginning, so this is a prefix test: "Props/crate"
    // and "Props/crate#1" both count.
    if (path.rfind("Props/crate", 0) == 0) {
      ++crates;
      ASSERT_TRUE(o.contains("fields")) << path;
      // The json type keeps its keys sorted, so this is the alphabetically first component of the
      // crate, and the four flags are expected in that one.
      const json& f = o["fields"].begin().value();
      for (const char* flag : {"is_Freezed", "is_DisableColl", "is_Activated", "is_Auto"})
        EXPECT_EQ(f[flag], false) << path << " " << flag;
    }
    if (o.contains("fields") && o["fields"].contains("Body_Controller")) {
      ++bodies;
      const json& b = o["fields"]["Body_Controller"];
      EXPECT_TRUE(b["health"].is_number_integer()) << path;
      EXPECT_EQ(b["is_dead"], false) << path;
      EXPECT_TRUE(b.contains("Animate_WALK")) << path;
    }
  }
  // Without these counts a dump with no crate or ragdoll would pass, since the checks in the loop
  // would never run.
  EXPECT_GE(crates, 1);
  EXPECT_GE(bodies, 2) << "two ragdolls were dropped";
  EXPECT_NE(find_path(d, "livings_controller/Human"), nullptr);
  // Two objects of the same name under one parent are told apart by the "#1" on the second, so a
  // script can address either.
  EXPECT_NE(find_path(d, "livings_controller/Human#1"), nullptr) << "second ragdoll, own path";
  EXPECT_EQ((*find_path(d, "livings_controller"))["fields"]["livings_controller"]["Livings"], 2);
}

// A script finds a button by name and presses the middle of its rectangle.
TEST_F(SandboxDump, AButtonPressedAtItsDumpedRectangleActs) {
  json d = dump();
  const json* cc = find_path(d, "Controllers/cam_controll");
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ((*cc)["fields"]["cam_controll"]["GAME_STATE"], 0);
  const json* tool = find_path(d, "Canvas/ToolMenu/tool_remove");
  ASSERT_NE(tool, nullptr);
  const json& c = (*tool)["control"];
  ASSERT_TRUE(c["shown"].get<bool>() && c["interactable"].get<bool>());
  const json& r = c["screen_rect"];
  // Half the size is added to the corner: x 1200 with w 60 presses at 1230.
  h.pointer_to({r["x"].get<float>() + r["w"].get<float>() / 2,
                r["y"].get<float>() + r["h"].get<float>() / 2});
  h.frame();
  h.press();
  h.frame();
  h.release();
  h.frame(2);
  // The assignment replaces the old tree, so cc, tool, c and r are invalid from here on and the
  // controller is looked up afresh.
  d = dump();
  EXPECT_EQ((*find_path(d, "Controllers/cam_controll"))["fields"]["cam_controll"]["GAME_STATE"], 2);
}

}  // namespace
