/*
 * Builds a fresh headless scene for each test and gives it short helpers for pointer input. SetUp
 * creates the controller, drawer, side menu and item menu and links them by hand through their
 * public fields, so a derived fixture must call it before using the pointers. Tests then add items
 * with box and drive them with press_at, drag_to and release, each of which runs one frame so that
 * the input is handled before the next check.
 */
#pragma once
// A small play scene for the sandbox controls: a camera, the camera controller, a rope drawer,
// an item menu with its labels, and boxes that are items.
#include <gtest/gtest.h>

#include <string>

#include "bodies/item.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "sandbox/LineDrawer.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/item_menu.h"

class SandboxScene : public ::testing::Test {
 public:
  // One physics step per frame keeps drags and throws step-exact.
  engine::testing::Harness h{0.02f};
  engine::Camera* camera = nullptr;
  cam_controll* cc = nullptr;
  LineDrawer* drawer = nullptr;
  SideMenu_Controller* side = nullptr;
  item_menu* menu = nullptr;
  engine::ui::Rect* canvas = nullptr;

  void SetUp() override {
    camera = &h.add_camera({0.0f, 0.0f}, 5.0f);
    engine::Object& ctrl = h.create("cam_controll");
    cc = &ctrl.add_component<cam_controll>();
    drawer = &h.create("LineDrawer").add_component<LineDrawer>();
    // Starts disarmed, so that a test sees drawing begin only through a press or by setting the
    // flag itself.
    drawer->can_draw = false;
    side = &h.create("SideMenu").add_component<SideMenu_Controller>();
    side->line_Controll = drawer;

    engine::Object& canvas_obj = h.create("Canvas");
    // The canvas covers the whole 1280x720 screen and must not take presses itself, or it would
    // catch those meant for the scene.
    canvas = &canvas_obj.add_component<engine::ui::Rect>(
        engine::ui::RectDef{.size = {1280.0f, 720.0f}, .raycast_target = false});
    engine::Object& menu_obj = h.create("ItemMenu", &canvas_obj);
    auto& menu_rect = menu_obj.add_component<engine::ui::Rect>(
        engine::ui::RectDef{.pivot = {0.0f, 1.0f}, .size = {240.0f, 330.0f}});
    menu = &menu_obj.add_component<item_menu>();
    menu->rect = &menu_rect;
    menu->Freeze_Text = &label(menu_obj, "Freeze");
    menu->DisableColl_Text = &label(menu_obj, "Disable Collision");
    menu->Activate_Text = &label(menu_obj, "Activate");
    menu->Auto_Text = &label(menu_obj, "Auto");
    // The menu starts closed; menu_open reads this same active flag.
    menu_obj.set_active(false);
    cc->itemMenu = menu;
    cc->menuParent = canvas;
  }

  engine::ui::Label& label(engine::Object& parent, const std::string& text) {
    engine::Object& o = h.create(text, &parent);
    // Labels let presses through to the control beneath them.
    o.add_component<engine::ui::Rect>().raycast_target = false;
    auto& l = o.add_component<engine::ui::Label>();
    l.text = text;
    return l;
  }

  /// A dynamic 1x1 box with an item of type T (gravity off unless asked).
  template <class T = item>
  T& box(const std::string& name, engine::Vec2 pos, float gravity = 0.0f, float mass = 1.0f) {
    engine::Object& o = h.create(name);
    o.set_position(pos);
    engine::RigidbodyDef def;
    def.mass = mass;
    def.gravity_scale = gravity;
    def.angular_damping = 0.0f;
    auto& body = o.add_component<engine::Rigidbody>(def);
    o.add_component<engine::BoxCollider>(engine::Vec2{1.0f, 1.0f});
    T& it = o.add_component<T>();
    // The item's body is linked by hand here, and tests reach it through rb.
    it.rb = &body;
    return it;
  }

  [[nodiscard]] bool menu_open() const { return menu->object().active_self(); }
  [[nodiscard]] float time_scale() { return h.runtime().time().time_scale(); }
  void set_time_scale(float s) { h.runtime().time().set_time_scale(s); }

  /// Press on a world point, then one frame.
  void press_at(engine::Vec2 world) {
    // The pointer moves before the button goes down, so the press lands on the new point and not
    // on the last one.
    h.pointer_to_world(world);
    h.press();
    h.frame();
  }
  void drag_to(engine::Vec2 world) {
    h.pointer_to_world(world);
    h.frame();
  }
  // Lets go wherever the last press_at or drag_to left the pointer.
  void release() {
    h.release();
    h.frame();
  }

  // Passing the click time in lets a test choose the gap between two clicks without running
  // frames. The default position is the centre of a 1280x720 screen.
  static engine::ui::PointerEvent click_at(float t, engine::Vec2 screen = {640.0f, 360.0f}) {
    engine::ui::PointerEvent e;
    e.position = screen;
    e.click_time = t;
    return e;
  }
};
