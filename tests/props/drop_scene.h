#pragma once
// A small sandbox for the side menu and the props controller: a floor, the camera controller,
// a livings controller with the human, a props controller with a crate and a ball, and a side
// menu with seven pages of two icons each, a stop/play image, a camera icon and a pause page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bodies/Body_Controller.h"
#include "bodies/Walls_Data.h"
#include "content/crate_templates.h"
#include "content/ragdoll_templates.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "props/crate_item.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"

class DropScene : public ::testing::Test {
 public:
  engine::testing::Harness h{0.02f};
  cam_controll* cc = nullptr;
  livings_controller* lc = nullptr;
  props_controller* pc = nullptr;
  SideMenu_Controller* menu = nullptr;
  engine::Object* pause_page = nullptr;

  void SetUp() override {
    h.add_camera({0.0f, 0.0f}, 5.0f);
    engine::Object& ground = h.create("ground");
    ground.tag = "wall";
    ground.set_position({0.0f, -5.0f});
    ground.add_component<engine::BoxCollider>(engine::Vec2{60.0f, 2.0f});
    cc = &h.create("cam_controll").add_component<cam_controll>();

    lc = &h.create("livings_controller").add_component<livings_controller>();
    lc->Splat_Parents = &h.create("Splat_Parents");
    lc->Walls.emplace_back(&ground);
    lc->Livings_Templates = {content::human_ragdoll_template(std::make_shared<Walls_Data>())};

    pc = &h.create("Props").add_component<props_controller>();
    pc->livings = lc;
    pc->Misc_Templates = {content::crate_template(1.0f, 1.0f), content::ball_template(0.4f, 0.5f)};
    pc->Guns_Templates = {content::ball_template(0.3f, 0.3f)};

    menu = &h.create("SideMenu").add_component<SideMenu_Controller>();
    menu->livingsController = lc;
    menu->propsController = pc;
    menu->cam = cc;
    engine::Object& canvas = h.create("Canvas");
    canvas.add_component<engine::ui::Rect>().size = {1280.0f, 720.0f};
    for (int page = 0; page < 7; ++page) {
      engine::Object& p = h.create("Page_" + std::to_string(page), &canvas);
      menu->items_Contents.emplace_back(&p.add_component<engine::ui::Rect>());
      for (int c = 0; c < 6; ++c) h.create("child_" + std::to_string(c), &p);
      p.set_active(page == 0);
    }
    engine::Object& stop = h.create("StopPlay", &canvas);
    stop.add_component<engine::ui::Rect>();
    menu->Speed_Pause_btn = &stop.add_component<engine::ui::Image>();
    menu->pause_img = engine::Texture(std::make_shared<engine::TextureData>());
    menu->play_img = engine::Texture(std::make_shared<engine::TextureData>());
    engine::Object& cam_icon = h.create("CameraMove", &canvas);
    cam_icon.add_component<engine::ui::Rect>();
    menu->Camera_Move_icon = &cam_icon.add_component<engine::ui::Image>();
    menu->Camera_Move_icon->color = {0.9f, 0.9f, 0.9f, 1.0f};
    pause_page = &h.create("Pause_Page", &canvas);
    pause_page->add_component<engine::ui::Rect>();
    pause_page->set_active(false);
    menu->Pause_Page = pause_page;
    // These stand-ins take no presses: presses go to the scene's objects.
    std::vector<engine::ui::Rect*> rects;
    canvas.get_components_in_children(rects, true);
    for (engine::ui::Rect* r : rects) r->raycast_target = false;
    h.frame();
  }

  void pointer_at(engine::Vec2 world) {
    h.pointer_to_world(world);
    h.frame();
  }
  /// Drags a living in from the side bar and lets go at `world` (over the scene).
  Body_Controller* drop_living(engine::Vec2 world) {
    pointer_at(world);
    menu->Drag_To_Scene_Living(0);
    Body_Controller* held = lc->on_Hold_Living.get();
    menu->Drag_Living_Release();
    return held;
  }
  /// Same with a miscellaneous prop of the given icon index.
  item* drop_prop(engine::Vec2 world, int index = 0) {
    pointer_at(world);
    menu->BeginDrag_New_Misc(index);
    item* held = pc->on_Hold_Prop.get();
    menu->EndDrag_Prop_Release();
    return held;
  }
  [[nodiscard]] float time_scale() { return h.runtime().time().time_scale(); }
};
