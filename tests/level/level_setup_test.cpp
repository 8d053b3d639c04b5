// The level controller: losing and winning once until a revive, the dead zone's revive point,
// the sticks and keys that walk, aim, attack and jump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bodies/Balance.h"
#include "bodies/JointBehaviour.h"
#include "level/dead_zone.h"
#include "level/hand_weapon.h"
#include "level/level_fixture.h"
#include "level/level_stage_controller.h"
#include "progress/game_counter.h"

namespace {

using engine::Vec2;

class LevelSetup : public LevelRig {
 public:
  level_stage_controller* finish = nullptr;

  void SetUp() override {
    LevelRig::SetUp();
    finish = &h.create("Finish").add_component<level_stage_controller>();
    finish->controll = setup;
  }

  /// Lets the player settle on the floor.
  void settle() { h.run_for(0.6f); }
  [[nodiscard]] float hand_target() const {
    return player->Body_Joints[3]->get_component<Balance>()->targetRotation;
  }
};

TEST_F(LevelSetup, ALossOrAWinEndsTheLevelOnceUntilARevive) {
  // Lost in a dead zone, then the body dies: the dead zone's point stays the revive point.
  setup->Lost_By_DeadZone({5.0f, 2.0f});
  setup->Level_Lost();
  EXPECT_TRUE(setup->game_end);
  EXPECT_FLOAT_EQ(setup->death_pos.x, 5.0f);
  EXPECT_FLOAT_EQ(setup->death_pos.y, 2.0f);
  EXPECT_EQ(played("lose"), 1);
  EXPECT_TRUE(lost->active_self());

  // The finish line does nothing for a lost level.
  finish->on_trigger_enter(chest_collider());
  EXPECT_FALSE(won->active_self());
  EXPECT_EQ(played("win"), 0);

  setup->revive();
  EXPECT_FALSE(setup->game_end);
  EXPECT_FALSE(lost->active_self());
  h.frame();

  // Only a segment tagged "body" wins; then a second loss is ignored.
  finish->on_trigger_enter(*h.scene().find("ground")->get_component<engine::Collider>());
  EXPECT_FALSE(won->active_self());
  finish->on_trigger_enter(chest_collider());
  EXPECT_TRUE(won->active_self());
  EXPECT_EQ(played("win"), 1);
  EXPECT_TRUE(h.logged("Won"));
  setup->Level_Lost();
  setup->Lost_By_DeadZone({9.0f, 9.0f});
  EXPECT_FALSE(lost->active_self());
  EXPECT_EQ(played("lose"), 1);
  EXPECT_FLOAT_EQ(setup->death_pos.x, 5.0f);
}

TEST_F(LevelSetup, TheBodysDeathLosesTheLevelWhereTheChestLies) {
  settle();
  const Vec2 chest = player->get_body_pos();
  ASSERT_TRUE(player->death_CallBack);
  player->death_CallBack();
  EXPECT_TRUE(setup->game_end);
  EXPECT_TRUE(lost->active_self());
  EXPECT_FLOAT_EQ(setup->death_pos.x, chest.x);
  EXPECT_FLOAT_EQ(setup->death_pos.y, chest.y);
}

// Enemies' segments are tagged "body" as the player's are: one falling into a pit is not the
// player's fall.
TEST_F(LevelSetup, OnlyThePlayersBodyLosesInADeadZone) {
  engine::Object& zone = h.create("dead_zone");
  zone.set_position({10.0f, 0.0f});
  engine::ColliderDef trigger;
  trigger.trigger = true;
  zone.add_component<engine::BoxCollider>(Vec2{2.0f, 4.0f}, Vec2{}, trigger);
  engine::Object& at = h.create("respawn", &zone);
  at.set_position({6.0f, 2.0f});
  zone.add_component<dead_zone>().respawn_position = &at;
  engine::Object& enemy = h.scene().spawn(*lc->Livings_Templates[0], {10.0f, 1.0f}, 0.0f);
  enemy.name = "Enemy";
  h.frame(3);
  EXPECT_FALSE(setup->game_end) << "another body in the zone";
  EXPECT_FALSE(lost->active_self());
  player->object().set_position({10.0f, 1.0f});
  h.frame(3);
  EXPECT_TRUE(setup->game_end) << "the player's own body";
  EXPECT_EQ(setup->lost_cause, "fall");
}

TEST_F(LevelSetup, AWatchedVideoRevivesBesideTheDeadZonesPoint) {
  // The zone covers the player where it stands; its respawn point lies to the right.
  engine::Object& zone = h.create("dead_zone");
  zone.set_position(player->get_body_pos());
  engine::ColliderDef trigger;
  trigger.trigger = true;
  zone.add_component<engine::BoxCollider>(Vec2{2.0f, 4.0f}, Vec2{}, trigger);
  engine::Object& at = h.create("respawn", &zone);
  at.set_position({6.0f, 2.0f});
  zone.add_component<dead_zone>().respawn_position = &at;
  h.frame(2);
  ASSERT_TRUE(setup->game_end);
  EXPECT_FLOAT_EQ(setup->death_pos.x, 6.0f);
  EXPECT_FLOAT_EQ(setup->death_pos.y, 2.0f);
  EXPECT_EQ(played("lose"), 1) << "every segment in the zone after the first is ignored";

  // No video, or one left before its end: nothing changes.
  struct Case {
    bool ready, watched;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    h.ads().ready = c.ready;
    h.ads().watched = c.watched;
    menu->revive();
    EXPECT_EQ(setup->Level_Living.get(), player);
    EXPECT_TRUE(setup->game_end);
    EXPECT_TRUE(lost->active_self());
  }

  h.ads().ready = true;
  h.ads().watched = true;
  push(*joy, {0.6f, 0.0f});
  ASSERT_GT(joy->horizontal(), 0.5f);
  menu->revive();
  Body_Controller* fresh = setup->Level_Living.get();
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh, player);
  EXPECT_FLOAT_EQ(fresh->object().position().x, 4.5f);
  EXPECT_FLOAT_EQ(fresh->object().position().y, 2.0f);
  EXPECT_EQ(follow->followTransform.get(), fresh->get_Chest_Joint());
  EXPECT_EQ(joy->horizontal(), 0.0f);
  EXPECT_FALSE(setup->game_end);
  EXPECT_FALSE(lost->active_self());
  // The new body's death loses the level again, at its own chest.
  ASSERT_TRUE(fresh->death_CallBack);
  fresh->death_CallBack();
  EXPECT_TRUE(setup->game_end);
  EXPECT_NEAR(setup->death_pos.x, fresh->get_body_pos().x, 1e-4);
  h.frame();
  EXPECT_EQ(lc->Livings[0].get(), fresh);
}

TEST_F(LevelSetup, TheAimStickTurnsTheHandAndItsRestKeepsIt) {
  settle();
  struct Case {
    Vec2 stick;
    float angle;
  };
  const Case cases[] = {{{0.0f, -1.0f}, 0.0f}, {{-1.0f, 0.0f}, -90.0f}, {{0.0f, 1.0f}, -180.0f}};
  for (const Case& c : cases) {
    push(*aim, c.stick);
    EXPECT_NEAR(setup->angle, c.angle, 0.5f) << c.stick.x << "," << c.stick.y;
    EXPECT_NEAR(hand_target(), c.angle, 0.5f);
    // Back at the centre: the hand keeps the last angle.
    let_go();
    h.frame(3);
    EXPECT_NEAR(setup->angle, c.angle, 0.5f);
    EXPECT_NEAR(hand_target(), c.angle, 0.5f);
  }
  // Called directly it ignores the dead zone.
  setup->rot_X = 0.001f;
  setup->rot_y = 0.0f;
  setup->apply_hand_rotation();
  EXPECT_NEAR(setup->angle, std::atan2(-0.0f, -0.001f) * 57.29578f - 90.0f, 1e-3);
}

TEST_F(LevelSetup, TheMovementStickOrTheKeysWalkTheBody) {
  settle();
  struct Case {
    float stick;
    const char* key;
    float x;
    bool walks;
  };
  const Case cases[] = {
      {0.5f, nullptr, 0.5f, true},      {0.0f, "Right", 1.0f, true},
      {0.0f, "A", -1.0f, true},         {-0.5f, "D", -0.5f, true},  // the stick wins
      {0.005f, nullptr, 0.005f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "stick");
    if (c.key) h.key(c.key, true);
    const float before = player->object().position().x;
    if (c.stick != 0.0f)
      push(*joy, {c.stick, 0.0f});
    else
      h.frame();
    EXPECT_NEAR(setup->x, c.x, 0.01f);
    EXPECT_EQ(player->Animate_WALK, c.walks);
    const float moved = c.walks ? setup->x * setup->speed * 0.02f : 0.0f;
    EXPECT_NEAR(player->object().position().x - before, moved, 1e-4);
    if (c.key) h.key(c.key, false);
    let_go();
    h.frame();
    EXPECT_FALSE(player->Animate_WALK);
  }
}

TEST_F(LevelSetup, ReturnAttacksAndWinsOverSpaceWhichJumps) {
  settle();
  struct Case {
    bool ret, space, attacks, jumps;
    bool tap = false;  // pressed and let go before the frame that reads it
  };
  for (Case c : {Case{false, true, false, true, true}, Case{true, true, true, false},
                 Case{false, true, false, true}, Case{true, false, true, false},
                 Case{true, false, true, false, true}}) {
    SCOPED_TRACE(std::to_string(c.ret) + std::to_string(c.space) + std::to_string(c.tap));
    settle();
    setup->tmp_timer = 0.0f;
    if (c.ret) h.key("Return", true);
    if (c.space) h.key("Space", true);
    if (c.tap) {
      h.key("Return", false);
      h.key("Space", false);
    }
    h.frame();
    if (c.tap) h.frame();  // the frame sees the tap; the next physics step acts on it
    const auto* chest = player->get_Chest_Joint()->get_component<engine::Rigidbody>();
    EXPECT_EQ(setup->tmp_timer > 0.0f, c.attacks);
    EXPECT_EQ(chest->velocity().y > 1.0f, c.jumps) << chest->velocity().y;
    h.key("Return", false);
    h.key("Space", false);
    h.frame();
    if (c.jumps) h.run_for(2.0f);  // lands before the next case
  }
}

// A tap of Space or of the jump button made while both feet are off the ground (mid-stride, or
// just before landing) still jumps once a foot is down within the jump buffer, and only once; a
// landing after the buffer has run out does not jump.
TEST_F(LevelSetup, AJumpPressedInTheAirJumpsOnceAFootIsDown) {
  struct Case {
    const char* what;
    float lift;    // the body let fall from this far above the floor
    float buffer;  // seconds
    bool button;   // the on-screen button, or Space
    int jumps;
  };
  const Case cases[] = {
      {"a short fall, Space", 0.1f, 0.2f, false, 1},
      {"a longer fall, Space", 0.2f, 0.2f, false, 1},
      {"a longer fall, the button", 0.2f, 0.2f, true, 1},
      {"no buffer: the tap is lost", 0.2f, 0.0f, false, 0},
      {"no buffer, the button", 0.2f, 0.0f, true, 0},
      {"landing after the buffer", 0.6f, 0.2f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settle();
    setup->jump_buffer = c.buffer;
    engine::Object& root = player->object();
    root.set_position(root.position() + engine::Vec2{0.0f, c.lift});
    h.frame();
    if (c.button) {
      menu->Jump_();
    } else {
      h.key("Space", true);
      h.frame();
      h.key("Space", false);
    }
    const auto* chest = player->get_Chest_Joint()->get_component<engine::Rigidbody>();
    int jumps = 0;
    bool up = false;
    for (int i = 0; i < 150; ++i) {  // three seconds: up, down and standing again
      h.frame();
      const bool rising = chest->velocity().y > 5.0f;
      jumps += rising && !up ? 1 : 0;
      up = rising;
    }
    EXPECT_EQ(jumps, c.jumps);
  }
}

TEST_F(LevelSetup, ReturnAndTheAttackButtonShareOneThrottle) {
  engine::Object& gun = h.create("Pistol");
  engine::Object& muzzle = h.create("muzzle", &gun);
  muzzle.set_local_position({0.5f, 0.0f});
  auto& w = gun.add_component<hand_weapon>();
  w.fire_From = &muzzle;
  w.gunShot_sound = clip("shot");
  player->Use_Weapon(&w);
  h.frame();

  menu->Attack_btn();
  EXPECT_EQ(played("shot"), 1);
  h.key("Return", true);
  h.run_for(0.9f);
  EXPECT_EQ(played("shot"), 1) << "Return waits for the button's delay";
  h.run_for(0.2f);
  EXPECT_EQ(played("shot"), 2);
  menu->Attack_btn();
  EXPECT_EQ(played("shot"), 2) << "the button waits for Return's delay";
  h.run_for(2.0f);
  EXPECT_EQ(played("shot"), 4) << "held Return fires once a second";
  h.key("Return", false);
}

TEST(LevelSetupLeaving, NextUnlocksFromTheHighestLevelAndRestartReloadsThisOne) {
  struct Case {
    bool next;
    int stored_levels, index;  // before
    int scene, stored_after;   // after
  };
  const Case cases[] = {
      {true, 1, 0, 6, 2},   // winning the highest unlocked level opens the next
      {true, 3, 0, 6, 3},   // replaying an earlier one changes nothing stored
      {false, 2, 1, 6, 2},  // restart loads the same level again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.next) + " " + std::to_string(c.index));
    engine::testing::Harness h;
    for (int s : {0, 5, 6, 7}) h.runtime().register_scene(s, [](engine::Scene&) {});
    h.store().set("4AF77f0u9", c.stored_levels);
    auto& counter = h.create("game_counter").add_component<game_counter>();
    counter.set_Level_index(c.index);
    auto& setup = h.create("level_setup").add_component<level_setup>();
    if (c.next)
      setup.Next();
    else
      setup.Restart();
    h.frame();
    EXPECT_EQ(h.runtime().scene_index(), c.scene);
    EXPECT_EQ(h.store().get("4AF77f0u9", -1), c.stored_after);
  }
}

}  // namespace

TEST_F(LevelSetup, ARevivedBodyTakesTheWeaponUprightForTheWayItFaces) {
  // The lost body aimed backwards, so its weapon was drawn flipped.
  engine::Object& gun = h.create("Pistol");
  engine::Object& muzzle = h.create("muzzle", &gun);
  muzzle.set_local_position({0.5f, 0.0f});
  gun.add_component<hand_weapon>().fire_From = &muzzle;
  player->Use_Weapon(gun.get_component<hand_weapon>());
  player->Change_hand_Rot(-90.0f);
  ASSERT_LT(gun.local_scale().y, 0.0f);
  setup->Lost_By_DeadZone({5.0f, 2.0f});
  setup->revive();
  Body_Controller* fresh = setup->Level_Living.get();
  ASSERT_NE(fresh, player);
  ASSERT_EQ(fresh->weapon.get(), gun.get_component<hand_weapon>());
  ASSERT_TRUE(fresh->is_weapon_forward);
  EXPECT_GT(gun.local_scale().y * static_cast<float>(fresh->scale_factor), 0.0f);
  // Aiming forward keeps it so; aiming back flips it.
  fresh->Change_hand_Rot(90.0f);
  EXPECT_GT(gun.local_scale().y * static_cast<float>(fresh->scale_factor), 0.0f);
  fresh->Change_hand_Rot(-90.0f);
  EXPECT_LT(gun.local_scale().y * static_cast<float>(fresh->scale_factor), 0.0f);
}
