#pragma once
// Level-mode scenes for the combat tests: the room of the body tests with a camera, the side
// menu and its swap button, a stand-in level controller naming the player, and helpers that
// place the level player, enemies, weapons and pickups.
#include <cmath>
#include <string>

#include "bodies/bodies_fixture.h"
#include "content/hand_weapons.h"
#include "content/pickups.h"
#include "content/ragdoll_templates.h"
#include "level/enemy_behaviour.h"
#include "level/hand_weapon.h"
#include "level/level_player.h"
#include "level/weopon_pickup.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"

/// Names the player's body as the level controller does.
class test_player_source : public level_player_source {
 public:
  engine::Ref<Body_Controller> body;
  [[nodiscard]] Body_Controller* player_body() const override { return body.get(); }
};

class CombatScene : public BodiesScene {
 public:
  test_player_source* source = nullptr;
  SideMenu_Controller* menu = nullptr;
  engine::Object* swap_button = nullptr;

  void SetUp() override {
    BodiesScene::SetUp();
    add_room();
    h.add_camera({8.0f, 2.0f}, 6.0f);
    h.create("cam_controll").add_component<cam_controll>();
    engine::Object& m = h.create("SideMenu_Controller");
    menu = &m.add_component<SideMenu_Controller>();
    menu->music = &h.create("music", &m).add_component<engine::AudioSource>();
    swap_button = &h.create("Swipe_Weopn_Button");
    swap_button->set_active(false);
    menu->Swipe_Weopn_Button = swap_button;
    source = &h.create("level_setup").add_component<test_player_source>();
  }

  /// A level body standing on the floor at x, set up for level mode; `mirrored` spawns it
  /// with a negative root scale.
  Body_Controller& stand(const engine::Template& tpl, float x, bool mirrored = false) {
    engine::Object& o =
        h.scene().spawn(tpl, {x, kFloor + content::kHumanSoleDepth + 0.01f}, 0.0f, &lc->object());
    if (mirrored) o.set_local_scale({-1.0f, 1.0f});
    auto* body = o.get_component<Body_Controller>();
    lc->Livings.emplace_back(body);
    body->Set_Up_Body(lc);
    body->set_living_for_level_mode();
    return *body;
  }
  Body_Controller& player_at(float x, bool mirrored = false) {
    Body_Controller& b = stand(*content::level_player_template(walls_data), x, mirrored);
    source->body = &b;
    return b;
  }
  /// An enemy set up as the level does it (through its enemy_behaviour).
  enemy_behaviour& enemy_at(float x, int weapon) {
    engine::Object& o =
        h.scene().spawn(*content::enemy_ragdoll_template(walls_data, weapon),
                        {x, kFloor + content::kHumanSoleDepth + 0.01f}, 0.0f, &lc->object());
    auto* e = o.get_component<enemy_behaviour>();
    lc->Livings.emplace_back(e->body.get());
    e->Set_Enemy(lc);
    return *e;
  }
  /// A weapon pickup standing on the floor at x.
  weopon_pickup& pickup_at(float x, int weapon) {
    engine::Object& o =
        h.scene().spawn(*content::weapon_pickup_template(weapon), {x, kFloor}, 0.0f);
    return *o.get_component<weopon_pickup>();
  }

  /// Drawn direction of an object's local axis (x: 0, y: 1) in the world.
  static engine::Vec2 drawn_axis(const engine::Object& o, int axis) {
    const engine::Object::Affine m = o.world_matrix();
    engine::Vec2 v = axis == 0 ? engine::Vec2{m.a, m.b} : engine::Vec2{m.c, m.d};
    return v.normalized();
  }
  /// Direction the weapon's shots take: the muzzle's turn only, times the weapon's sign.
  static engine::Vec2 fire_direction(const hand_weapon& w) {
    const float a = w.fire_From->rotation() * engine::kDeg2Rad;
    return engine::Vec2{std::cos(a), std::sin(a)} * static_cast<float>(w.direction);
  }
};
