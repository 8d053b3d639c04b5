/*
 * Builds a one-floor level by hand and leaves its parts in public fields, so a test can read or
 * change them directly. SetUp links the parts in order: camera and floor, the player body, the
 * menu with its sticks and screens, and last the level controller, which points back at most of
 * the others. Tests then drive the level through the same pointer a player uses, with push and
 * let_go, or call the controller themselves. They check the result through the fields, the two
 * screens' active flags and the sounds counted by played.
 */
#pragma once
// A small level: a floor, the real human as the player, the side menu with both sticks and
// the lost and won screens, the follow camera and the level controller, built as a level
// scene builds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bodies/Body_Controller.h"
#include "bodies/mid_chest_Joint.h"
#include "content/level_livings.h"
#include "content/ragdoll_templates.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "level/followplayer.h"
#include "level/level_setup.h"
#include "progress/Ads_Controller.h"
#include "props/livings_controller.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"

// Everything is public, SetUp included, so a test can also declare a plain struct derived from
// this one and call SetUp itself. That gives a loop a new level for each case.
class LevelRig : public ::testing::Test {
 public:
  // One physics step per frame.
  engine::testing::Harness h{0.02f};
  // These pointers are null until SetUp fills them and own nothing: the objects belong to the
  // harness's scene. Once a test destroys an object, its pointer here must not be used again.
  engine::Camera* camera = nullptr;
  followplayer* follow = nullptr;
  cam_controll* cc = nullptr;
  SideMenu_Controller* menu = nullptr;
  engine::ui::Joystick* joy = nullptr;
  engine::ui::Joystick* aim = nullptr;
  engine::Object* lost = nullptr;
  engine::Object* won = nullptr;
  livings_controller* lc = nullptr;
  Body_Controller* player = nullptr;
  level_setup* setup = nullptr;
  std::shared_ptr<Walls_Data> walls_data = std::make_shared<Walls_Data>();

  // In canvas units before the overlay's scale. It is less than half of the 200-unit stick square,
  // so even a full diagonal push, 80 units on both axes, lands inside the square.
  static constexpr float kStickRadius = 80.0f;

  // The clip's data gets nothing but a name, which is what played compares.
  static engine::AudioClip clip(const std::string& name) {
    auto data = std::make_shared<engine::ClipData>();
    data->name = name;
    return engine::AudioClip(data);
  }

  void SetUp() override {
    camera = &h.add_camera({0.0f, 1.0f}, 5.0f);
    follow = &camera->object().add_component<followplayer>();
    cc = &h.create("cam_controll").add_component<cam_controll>();
    cc->cam = camera;
    h.create("Ads_Controller").add_component<Ads_Controller>();

    engine::Object& ground = h.create("ground");
    ground.tag = "wall";
    // The box is 8 high and centred at -4, so its top lies at y = 0; it spans x from -40 to 40.
    ground.set_position({0.0f, -4.0f});
    ground.add_component<engine::BoxCollider>(engine::Vec2{80.0f, 8.0f});

    engine::Object& root = h.create("livings_controller");
    lc = &root.add_component<livings_controller>();
    lc->music = &h.create("music", &root).add_component<engine::AudioSource>();
    lc->Splat_Parents = &h.create("Splat_Parents");
    lc->Livings_Templates = {content::course_player_template(walls_data)};
    lc->Walls = {&ground};
    lc->is_Level_Mode = true;
    engine::Object& p = h.scene().spawn(*lc->Livings_Templates[0],
                                        {0.0f, content::kHumanSoleDepth + 0.01f}, 0.0f, &root);
    p.name = "Player";
    player = p.get_component<Body_Controller>();
    lc->Livings.emplace_back(player);

    engine::Object& menu_obj = h.create("SideMenu_Controller");
    menu = &menu_obj.add_component<SideMenu_Controller>();
    menu->music = &h.create("Music", &menu_obj).add_component<engine::AudioSource>();
    menu->cam = cc;
    engine::Object& canvas = h.create("Canvas");
    auto& canvas_rect = canvas.add_component<engine::ui::Rect>();
    canvas_rect.fill_parent = true;
    // The canvas fills the screen, so it must not take the pointer presses meant for the sticks.
    canvas_rect.raycast_target = false;
    joy = &stick(canvas, "MoveStick", {-400.0f, -150.0f});
    aim = &stick(canvas, "AimStick", {400.0f, -150.0f});
    menu->joy = joy;
    menu->AimJoy = aim;
    lost = &h.create("LostScreen", &canvas);
    lost->set_active(false);
    won = &h.create("WinScreen", &canvas);
    won->set_active(false);
    menu->LostScreen = lost;
    menu->WinScreen = won;

    // Its fields are set before it wakes, as a scene builder sets them.
    engine::Object& setup_obj = h.create("level_setup");
    setup_obj.set_active(false);
    setup = &setup_obj.add_component<level_setup>();
    setup->Living_Type = 0;
    setup->cam_Follow = follow;
    setup->Level_Living = player;
    setup->speed = 2.0f;
    setup->living_controll = lc;
    setup->Lose_Sound = clip("lose");
    setup->Win_Sound = clip("win");
    menu->level_controlls = setup;
    follow->followTransform = player->get_Chest_Joint();
    setup_obj.set_active(true);
  }

  engine::ui::Joystick& stick(engine::Object& canvas, const std::string& name,
                              engine::Vec2 offset) {
    engine::Object& o = h.create(name, &canvas);
    auto& r = o.add_component<engine::ui::Rect>();
    r.offset = offset;
    r.size = {200.0f, 200.0f};
    auto& j = o.add_component<engine::ui::Joystick>();
    j.radius = kStickRadius;
    return j;
  }

  /// Presses the stick at the deflection v (each axis -1..1) and runs one frame.
  void push(engine::ui::Joystick& j, engine::Vec2 v) {
    const engine::Vec2 centre = j.get_component<engine::ui::Rect>()->screen_position();
    const float s = h.runtime().overlay().scale() * kStickRadius;
    // Screen y grows downwards while a stick's up is positive, hence the minus. At scale 1, v =
    // {0, -1} puts the pointer 80 pixels below the centre. The press stays down after push
    // returns, so call let_go before pushing the other stick.
    h.pointer_to({centre.x + v.x * s, centre.y - v.y * s});
    h.press();
    h.frame();
  }
  void let_go() {
    h.release();
    h.frame();
  }

  [[nodiscard]] int played(const std::string& name) {
    int n = 0;
    for (const engine::PlayedSound& s : h.audio().played()) n += s.clip == name ? 1 : 0;
    return n;
  }
  /// The current player's chest collider, as a trigger sees the player arrive.
  [[nodiscard]] engine::Collider& chest_collider() const {
    // Goes through Level_Living, not the player field, because a revive gives the level a new
    // body. It needs a living body whose chest has a collider, as nothing is checked for null.
    return *setup->Level_Living->get_Chest_Joint()->get_component<engine::Collider>();
  }
};
