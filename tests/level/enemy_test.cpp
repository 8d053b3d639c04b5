// Enemies: noticing the player, the distance rules, the strict timers, death of either side,
// and a real enemy ragdoll shooting the level player.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bodies/Body_Controller.h"
#include "bodies/mid_chest_Joint.h"
#include "combat_fixture.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "level/enemy_controller.h"

using engine::Vec2;

namespace {

constexpr float kStep = 1.0f / 64.0f;  // exact in binary: game times compare exactly

// Records the game time of every physics step.
class step_clock : public engine::Component {
 public:
  std::vector<float> times;
  // Runs within the physics step, so the recorded value is the time that step saw.
  void fixed_update() override { times.push_back(engine::time().time()); }
};

}  // namespace

// Bodies reduced to a root and a chest placed by hand: the distances are exact.
class EnemyRules : public ::testing::Test {
 public:
  engine::testing::Harness h{kStep};
  test_player_source* source = nullptr;
  step_clock* clock = nullptr;
  Body_Controller* player = nullptr;
  engine::Object* player_chest = nullptr;
  enemy_behaviour* enemy = nullptr;

  void SetUp() override {
    // Matches the harness frame length, so one frame runs one physics step and last_step() gives
    // that frame's time.
    engine::time().set_fixed_delta_time(kStep);
    source = &h.create("level_setup").add_component<test_player_source>();
    clock = &h.create("clock").add_component<step_clock>();
    player = &stick("player", {0.0f, 0.0f}, player_chest);
    source->body = player;
    // Needed only to receive the chest from stick(); the enemy's chest stays at the origin.
    engine::Object* enemy_chest = nullptr;
    Body_Controller& e = stick("enemy", {0.0f, 0.0f}, enemy_chest);
    enemy = &e.object().add_component<enemy_behaviour>();
    enemy->body = &e;
    // Keeps the enemy in place even when it walks, so the distance to the player is exactly what a
    // test sets.
    enemy->speed = 0.0f;
    h.frame();
  }

  // Builds the least a distance rule needs: a root with a Body_Controller and a child chest linked
  // by hand. The chest is handed back through chest_obj so that tests can move it.
  Body_Controller& stick(const std::string& name, Vec2 at, engine::Object*& chest_obj) {
    engine::Object& root = h.create(name);
    auto& body = root.add_component<Body_Controller>();
    chest_obj = &h.create("chest", &root);
    chest_obj->set_position(at);
    body.chest_Joint = &chest_obj->add_component<mid_chest_Joint>();
    return body;
  }
  // Needs at least one recorded step; the frame at the end of SetUp provides it.
  [[nodiscard]] float last_step() const { return clock->times.back(); }
};

TEST_F(EnemyRules, WalksWhileAtLeastTheWalkDistanceAndFightsWhileAtMostTheAttackDistance) {
  // Hand angles as the aim formula gives them: straight ahead towards +x is -270 (the same
  // turn as 90), towards -x -90, straight up -180, straight down 0.
  struct Case {
    Vec2 player;
    bool walks;
    int direction;
    bool fights;
    float angle;
  };
  // The two ranges overlap: at 0.5 the enemy only fights, at 1 and 2 it walks and fights, at 2.5
  // it only walks. Height counts towards the distance, so a player 1.5 straight above still makes
  // it walk, with direction 1 when there is no sideways difference. The angle is not checked in
  // the rows that do not fight.
  const Case cases[] = {
      {{0.5f, 0.0f}, false, 0, true, -270.0f}, {{1.0f, 0.0f}, true, 1, true, -270.0f},
      {{2.0f, 0.0f}, true, 1, true, -270.0f},  {{-2.0f, 0.0f}, true, -1, true, -90.0f},
      {{2.5f, 0.0f}, true, 1, false, 0.0f},    {{-2.5f, 0.0f}, true, -1, false, 0.0f},
      {{0.0f, 1.5f}, true, 1, true, -180.0f},  {{0.0f, -0.5f}, false, 0, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player.x << ", " << c.player.y);
    // Clears what the previous case left. Timers at 0 are already past, so aim and attack are both
    // due in the single frame that follows.
    enemy->direction = 0;
    enemy->angle = 0.0f;
    enemy->tmp_attack_timer = 0.0f;
    enemy->tmp_aim_counter = 0.0f;
    enemy->body->Animate_WALK = false;
    enemy->attacking_player = true;
    player_chest->set_position(c.player);
    h.frame();
    EXPECT_EQ(enemy->body->Animate_WALK, c.walks);
    EXPECT_EQ(enemy->direction, c.direction);
    if (c.fights) {
      EXPECT_FLOAT_EQ(enemy->angle, c.angle);
      EXPECT_FLOAT_EQ(enemy->tmp_aim_counter, last_step() + enemy->aim_at_player_delay);
      EXPECT_FLOAT_EQ(enemy->tmp_attack_timer, last_step() + enemy->attack_delay);
    } else {
      // Timers still at 0 show that neither aim nor attack ran.
      EXPECT_FLOAT_EQ(enemy->tmp_aim_counter, 0.0f);
      EXPECT_FLOAT_EQ(enemy->tmp_attack_timer, 0.0f);
    }
  }
}

TEST_F(EnemyRules, WalkingMovesTheCarrierTowardsThePlayer) {
  enemy->speed = 8.0f;
  enemy->attacking_player = true;
  player_chest->set_position({-5.0f, 0.0f});
  const float x0 = enemy->object().position().x;
  h.frame(4);
  // Each frame moves 8 / 64 = 0.125, so four frames move 0.5 to the left. The player at -5 stays
  // far enough away for the walk to continue throughout.
  EXPECT_FLOAT_EQ(enemy->object().position().x, x0 - 4 * 8.0f * kStep);
}

TEST_F(EnemyRules, PlayerLeavingTheAreaStopsTheWalkAndTheFight) {
  enemy->attacking_player = true;
  // At 1.5 the enemy both walks and fights, so there is a walk to stop and both timers have been
  // set.
  player_chest->set_position({1.5f, 0.0f});
  h.frame();
  ASSERT_TRUE(enemy->body->Animate_WALK);
  const float aim = enemy->tmp_aim_counter, attack = enemy->tmp_attack_timer;
  // A marker the aim would replace with -270 for a player on this side, so an unchanged 12 proves
  // that no aim took place.
  enemy->angle = 12.0f;
  // The trigger handlers take a collider, so the player's chest gets one and the test calls them
  // directly.
  engine::Collider& player_part = player_chest->add_component<engine::BoxCollider>(Vec2{1, 1});
  player_chest->tag = "body";
  enemy->Tigger_Exit(player_part);
  h.run_for(1.0f);
  EXPECT_FALSE(enemy->attacking_player);
  EXPECT_FALSE(enemy->body->Animate_WALK);
  EXPECT_FLOAT_EQ(enemy->angle, 12.0f);
  EXPECT_FLOAT_EQ(enemy->tmp_aim_counter, aim);
  EXPECT_FLOAT_EQ(enemy->tmp_attack_timer, attack);
  // Only a collider tagged "body" wakes it again.
  player_chest->tag = "enemy";
  enemy->Tigger_(player_part);
  EXPECT_FALSE(enemy->attacking_player);
  player_chest->tag = "body";
  enemy->Tigger_(player_part);
  EXPECT_TRUE(enemy->attacking_player);
}

TEST_F(EnemyRules, AimAndAttackWaitUntilStrictlyAfterTheirTimes) {
  enemy->attacking_player = true;
  player_chest->set_position({0.5f, 0.0f});
  h.frame();
  // Both timers are set to exactly the time of the coming step. That step finds the times equal
  // and must do nothing; the step after it is the first one strictly later.
  const float next = last_step() + kStep;
  enemy->tmp_aim_counter = next;
  enemy->tmp_attack_timer = next;
  enemy->angle = 5.0f;
  h.frame();
  // Confirms that exactly one step has run, without which the unchanged values below would say
  // nothing about equality.
  ASSERT_FLOAT_EQ(last_step(), next);
  EXPECT_FLOAT_EQ(enemy->angle, 5.0f);
  EXPECT_FLOAT_EQ(enemy->tmp_aim_counter, next);
  EXPECT_FLOAT_EQ(enemy->tmp_attack_timer, next);
  h.frame();
  EXPECT_FLOAT_EQ(enemy->angle, -270.0f);
  EXPECT_FLOAT_EQ(enemy->tmp_aim_counter, last_step() + enemy->aim_at_player_delay);
  EXPECT_FLOAT_EQ(enemy->tmp_attack_timer, last_step() + enemy->attack_delay);
}

TEST_F(EnemyRules, ADeadEnemyOrADeadPlayerStopsTheEnemy) {
  struct Case {
    bool enemy_dead, player_dead;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << c.enemy_dead << c.player_dead);
    // Both flags are written in each case, so the second case brings the enemy back to life before
    // testing the dead player.
    enemy->dead_ = c.enemy_dead;
    player->is_dead = c.player_dead;
    enemy->attacking_player = true;
    // At a distance of 0.5 a living enemy would stop walking and, with its timer at 0, attack at
    // once. A walk flag that stays true and a timer that stays 0 therefore show that the rules did
    // not run.
    enemy->body->Animate_WALK = true;
    enemy->tmp_attack_timer = 0.0f;
    player_chest->set_position({0.5f, 0.0f});
    h.run_for(0.5f);
    // Frozen: the walk goes on as it was, no aim, no attack.
    EXPECT_TRUE(enemy->body->Animate_WALK);
    EXPECT_FLOAT_EQ(enemy->tmp_attack_timer, 0.0f);
  }
}

TEST_F(EnemyRules, SetUpListensForTheBodysDeath) {
  auto& list = h.create("enemy_controller").add_component<enemy_controller>();
  // The enemy must be in the list before Set_up_Enemys runs, as this is how its body's death gets
  // connected to dead_.
  list.enemys.emplace_back(enemy);
  list.Set_up_Enemys(nullptr);
  EXPECT_FALSE(enemy->dead_);
  enemy->body->Body_Lost_Balance();
  EXPECT_TRUE(enemy->dead_);
}

using EnemyFight = CombatScene;

TEST_F(EnemyFight, AnArmedEnemyNoticesThePlayerAndShootsIt) {
  Body_Controller& player = player_at(6.0f);
  enemy_behaviour& enemy = enemy_at(11.0f, content::kPistol);
  // One frame lets the weapon go through its first enable before its side and direction are read.
  h.frame();
  // Made an enemy's weapon at its first enable: fires towards its -x, hurts "body" segments.
  hand_weapon& w = *enemy.body->weapon;
  EXPECT_TRUE(w.is_Enemy);
  EXPECT_EQ(w.direction, -1);
  EXPECT_EQ(enemy.body->scale_factor, -1);
  h.run_for(0.5f);
  EXPECT_TRUE(enemy.attacking_player);
  // Time to walk closer and fire; the two start 5 apart.
  h.run_for(4.0f);
  EXPECT_LT(player.health, player.StartHealth);
  EXPECT_LT(enemy.body->get_body_pos().x, 11.0f);  // it walked up to the player
}

TEST_F(EnemyFight, AnUnarmedEnemyWalksAndAimsButHurtsNobody) {
  Body_Controller& player = player_at(6.0f);
  // A weapon index of -1 gives an enemy with empty hands.
  enemy_behaviour& enemy = enemy_at(10.0f, -1);
  h.run_for(3.0f);
  EXPECT_EQ(enemy.body->weapon.get(), nullptr);
  EXPECT_TRUE(enemy.attacking_player);
  // Shows that the enemy does raise its arm to aim, so the untouched health below is not the
  // result of an idle enemy.
  EXPECT_TRUE(enemy.body->reset_hand);
  EXPECT_EQ(player.health, player.StartHealth);
}
