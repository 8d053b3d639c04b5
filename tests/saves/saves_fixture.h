#pragma once
// The real first sandbox map in a harness, with helpers that build a scene the way the side
// bar does, and the dump entries of what the player made.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/item.h"
#include "content/scenes.h"
#include "engine/app/state_dump.h"
#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"
#include "sandbox/LineDrawer.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/rope_line.h"
#include "saves/scene_slots.h"

class SavesScene : public ::testing::Test {
 public:
  engine::testing::Harness h;
  SideMenu_Controller* side = nullptr;

  void SetUp() override { open_map(1); }

  void open_map(int map) {
    content::register_scenes(h.runtime());
    h.runtime().load_scene(map);
    h.frame(2);
    side = SideMenu_Controller::Instance();
    ASSERT_NE(side, nullptr);
  }

  // A prop dropped from a side-bar page at a world point.
  item* drop_prop(void (SideMenu_Controller::*begin)(int), int index, engine::Vec2 at) {
    // The held copy follows the pointer, as a drag from the side bar moves it.
    h.pointer_to_world(at);
    h.frame();
    (side->*begin)(index);
    h.frame();
    item* held = side->propsController->on_Hold_Prop.get();
    EXPECT_NE(held, nullptr);
    if (!held) return nullptr;
    side->EndDrag_Prop_Release();
    return held;
  }

  Body_Controller* drop_living(int index, engine::Vec2 at) {
    h.pointer_to_world(at);
    h.frame();
    side->Drag_To_Scene_Living(index);
    h.frame();
    Body_Controller* held = side->livingsController->on_Hold_Living.get();
    EXPECT_NE(held, nullptr);
    if (!held) return nullptr;
    side->Drag_Living_Release();
    return held;
  }

  // A rope drawn from an item to a point, as the rope tool ends one.
  void draw_rope(item& from, engine::Vec2 to) {
    LineDrawer* ld = side->line_Controll.get();
    ASSERT_NE(ld, nullptr);
    ld->set_Start_Object(&from);
    ld->Start_Line(from.object().position());
    ld->selected_line->set_point(1, to);
    ld->drawing_Ended();
    ld->line_drawing = false;
    ld->can_draw = true;
  }

  nlohmann::json dump() { return nlohmann::json::parse(engine::state_dump_json(h.runtime())); }

  // Dump entries of the props, the livings with their segments, and the ropes, by path (a
  // body's blood spots are made in the order of its hits, which a load does not repeat).
  static std::vector<nlohmann::json> made(const nlohmann::json& d) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& o : d["objects"]) {
      const std::string path = o.value("path", "");
      for (const char* root : {"Props/", "livings_controller/", "Controllers/LineDrawer/"})
        if (path.rfind(root, 0) == 0 && path != "livings_controller/Livings_Music") {
          out.push_back(o);
          break;
        }
    }
    std::sort(out.begin(), out.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
      return a.value("path", "") < b.value("path", "");
    });
    return out;
  }
};
