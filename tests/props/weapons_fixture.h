#pragma once
// The ragdoll room with a camera controller (the shared sound source), a props controller
// wired to the livings controller, and helpers to place the real weapon templates.
#include <gtest/gtest.h>

#include "bodies/bodies_fixture.h"
#include "content/weapon_templates.h"
#include "props/VFX_controller.h"
#include "props/gun_controller.h"
#include "props/props_controller.h"
#include "props/sword_part.h"
#include "props/swords_controller.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"

class WeaponsScene : public BodiesScene {
 public:
  props_controller* pc = nullptr;
  cam_controll* cc = nullptr;
  SideMenu_Controller* side_menu = nullptr;

  void SetUp() override {
    BodiesScene::SetUp();
    add_room();
    h.add_camera({8.0f, 2.0f}, 6.0f);
    engine::Object& cam = h.create("cam_controll");
    cc = &cam.add_component<cam_controll>();
    engine::Object& menu = h.create("SideMenu_Controller");
    side_menu = &menu.add_component<SideMenu_Controller>();
    side_menu->music = &h.create("music", &menu).add_component<engine::AudioSource>();
    pc = &h.create("props_controller").add_component<props_controller>();
    pc->livings = lc;
    content::set_up_blast(*pc);
  }

  /// A placed prop: spawned under the props controller, registered, physics on.
  template <class T>
  T& place_prop(const engine::Template& tpl, engine::Vec2 at, float rot = 0.0f) {
    engine::Object& o = h.scene().spawn(tpl, at, rot, &pc->object());
    T* it = o.get_component<T>();
    EXPECT_NE(it, nullptr);
    pc->props.emplace_back(it);
    it->set_Prop(pc);
    h.frame();  // components start: the blade finds its sword
    return *it;
  }
  swords_controller& sword(int i, engine::Vec2 at, float rot = 0.0f) {
    return place_prop<swords_controller>(*content::sword_templates()[static_cast<std::size_t>(i)],
                                         at, rot);
  }
  gun_controller& gun(int i, engine::Vec2 at, float rot = 0.0f) {
    return place_prop<gun_controller>(*content::gun_templates()[static_cast<std::size_t>(i)], at,
                                      rot);
  }
  VFX_controller& bomb(int i, engine::Vec2 at) {
    return place_prop<VFX_controller>(*content::explosive_templates()[static_cast<std::size_t>(i)],
                                      at);
  }

  /// A contact as the physics reports it to `own` from `other`.
  static engine::Collision contact(engine::Collider& other, engine::Collider* own = nullptr) {
    engine::Collision c;
    c.collider = &other;
    c.object = &other.object();
    c.rigidbody = other.attached_rigidbody();
    c.own_collider = own;
    return c;
  }
};
