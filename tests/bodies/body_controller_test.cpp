// Body controller: body parts, level-mode health, death, explosions, sounds, splat placement.
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "bodies/Blood_Splat.h"
#include "bodies_fixture.h"
#include "engine/render/sprite.h"
#include "engine/time/time.h"
#include "props/props_controller.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Parts by index for the human template.
constexpr int kParts[] = {Body_Controller::HEAD, Body_Controller::CHEST, Body_Controller::CHEST,
                          Body_Controller::HAND, Body_Controller::HAND,  Body_Controller::HAND,
                          Body_Controller::HAND, Body_Controller::LEG,   Body_Controller::LEG,
                          Body_Controller::LEG,  Body_Controller::LEG,   Body_Controller::FEET,
                          Body_Controller::FEET};

}  // namespace

using BodyStart = BodiesScene;

// The footless template has the same order as the human one and just lacks the last two entries,
// so a single table of 13 parts checks both: all of it for the human, its first 11 entries for the
// other.
TEST_F(BodyStart, PartsFollowTheSegmentOrderWithAndWithoutFeet) {
  add_room();
  Body_Controller& human = place(2.0f, 0);
  Body_Controller& footless = place(6.0f, 1);
  h.frame();
  ASSERT_EQ(human.Body_Joints.size(), 13u);
  ASSERT_EQ(footless.Body_Joints.size(), 11u);
  EXPECT_TRUE(human.has_feet);
  EXPECT_FALSE(footless.has_feet);
  for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(limb(human, i).body_Part, kParts[i]) << i;
  for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(limb(footless, i).body_Part, kParts[i]) << i;
  for (const auto& l : footless.Body_Joints) EXPECT_NE(l->body_Part, Body_Controller::FEET);
  // The chest segment is held apart from Body_Joints, so the loops above don't reach it and it is
  // checked separately.
  EXPECT_EQ(chest(human).body_Part, Body_Controller::CHEST);
}

// The bar is attached before the first frame because health is set during set-up and depends on a
// bar being there. The bar takes its full width (2.0) and height (0.25) at the same time. Without
// a bar, health stays 0 and not 10.
TEST_F(BodyStart, HealthComesWithAHealthBarOnly) {
  add_room();
  Body_Controller& with_bar = place(2.0f);
  health_bar_controller& bar = add_health_bar(h, with_bar);
  Body_Controller& without = place(6.0f);
  h.frame();
  EXPECT_EQ(with_bar.health, 10);
  EXPECT_EQ(bar.Full_Health, 10);
  EXPECT_FLOAT_EQ(bar.full_Gap_Distance, 2.0f);
  EXPECT_FLOAT_EQ(bar.Gap_Y, 0.25f);
  EXPECT_EQ(without.health, 0);
}

TEST_F(BodyStart, MirroredHeadGivesNegativeScaleFactor) {
  add_room();
  engine::Object& o = h.scene().spawn(*lc->Livings_Templates[0], {2.0f, 0.0f}, 0.0f);
  auto* body = o.get_component<Body_Controller>();
  engine::Object& head = limb(*body, 0).object();
  // The head is mirrored before the first frame, since the body reads the sign of the head's x
  // scale when it sets itself up.
  head.set_local_scale({-1.0f, 1.0f});
  h.frame();
  EXPECT_EQ(body->scale_factor, -1);
  // The jump reference starts one unit below limb 10, a lower leg segment, so it depends on where
  // the body was placed.
  EXPECT_NEAR(body->last_jump_y, limb(*body, 10).object().position().y - 1.0f, 1e-4f);
}

using BodyHealth = BodiesScene;

TEST_F(BodyHealth, LevelHitsCountDownToTheLossOfBalance) {
  struct Case {
    std::size_t segment;
    int hits_to_kill;
  };
  // Head and chest are vital and cost 3 health a hit, so 10 goes 7, 4, 1, -2 and the fourth hit
  // kills. An arm or a leg costs 1, so the tenth hit brings health to exactly 0, which already
  // counts as dead.
  const Case cases[] = {{0, 4}, {1, 4}, {3, 10}, {8, 10}};
  add_room();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    // Bodies from earlier cases stay in the scene, so each case gets its own x: 2, 5, 11 and 26
    // for segments 0, 1, 3 and 8.
    Body_Controller& body = place(2.0f + 3.0f * static_cast<float>(c.segment));
    add_health_bar(h, body);
    int deaths = 0;
    body.set_Death_CallBack([&] { ++deaths; });
    h.frame();
    // The loop stops one hit short of the kill, which pins the exact hit that causes death and not
    // just that death comes in the end. No frame runs between hits, so they count even when they
    // land in the same frame.
    for (int i = 1; i < c.hits_to_kill; ++i) {
      limb(body, c.segment).Attack_Hit(0.0f, limb(body, c.segment).object().position());
      ASSERT_FALSE(body.is_dead) << "after hit " << i;
      EXPECT_TRUE(body.healthBar->object().active_self());
    }
    limb(body, c.segment).Attack_Hit(0.0f, limb(body, c.segment).object().position());
    EXPECT_TRUE(body.is_dead);
    EXPECT_EQ(deaths, 1);
    EXPECT_LE(body.health, 0);
    // The bar goes at once on death and doesn't wait for its usual hiding delay.
    EXPECT_FALSE(body.healthBar->object().active_self());
    // Hits after death keep costing health and repeat the loss of balance.
    limb(body, c.segment).Attack_Hit(0.0f, limb(body, c.segment).object().position());
    EXPECT_EQ(deaths, 2);
  }
}

TEST_F(BodyHealth, VitalHitsGoTenSevenFourOneMinusTwo) {
  add_room();
  Body_Controller& body = place(2.0f);
  add_health_bar(h, body);
  h.frame();
  // Health isn't clamped at zero: the last hit takes 3 from 1 and leaves -2. Code that looks for
  // death must therefore test for zero or less, not for equality with zero.
  const int expected[] = {7, 4, 1, -2};
  for (int e : expected) {
    body.apply_hit(true);
    EXPECT_EQ(body.health, e);
  }
  EXPECT_TRUE(body.is_dead);
}

TEST_F(BodyHealth, HealCapsAtStartHealthAndFillsTheBar) {
  add_room();
  Body_Controller& body = place(2.0f);
  health_bar_controller& bar = add_health_bar(h, body);
  h.frame();
  body.apply_hit(false);
  // The gap slides to its new place over several frames, so the test waits 20 of them (0.4 s)
  // before it reads the position.
  h.frame(20);
  body.apply_hit(false);
  h.frame(20);
  ASSERT_EQ(body.health, 8);
  // The gap's x is the full distance scaled by the health left: 2.0 * 8 / 10 = 1.6.
  EXPECT_NEAR(bar.MouvingGap->local_position().x, 1.6f, 1e-4f);
  // 8 + 5 would be 13, so the cap at the starting health of 10 decides the result.
  body.Heal_Player(5);
  EXPECT_EQ(body.health, 10);
  h.frame(20);
  EXPECT_FLOAT_EQ(bar.MouvingGap->local_position().x, 2.0f);
  EXPECT_FLOAT_EQ(bar.MouvingGap->local_position().y, 0.25f);

  body.apply_hit(true);  // 7
  h.frame(20);
  body.Heal_Player(2);  // 9: part of the way back
  h.frame(20);
  EXPECT_EQ(body.health, 9);
  // Each point of health is worth 0.2 of the gap, so 7 health stands at 1.4 and healing 2 adds
  // 0.4, giving 1.8 for 9 health.
  EXPECT_NEAR(bar.MouvingGap->local_position().x, 1.4f + 0.4f, 1e-4f);

  // Health is 9 here, so a plain sum with the largest int would overflow before a cap could be
  // applied to it.
  body.Heal_Player(std::numeric_limits<int>::max());  // no overflow past the cap
  EXPECT_EQ(body.health, 10);
}

TEST_F(BodyHealth, TheBarHidesAfterItsDelay) {
  add_room();
  Body_Controller& body = place(2.0f);
  health_bar_controller& bar = add_health_bar(h, body);
  // The bar starts hidden so that the hit itself has to show it. The two waits then bracket the
  // delay: still visible after 2.9 s, gone by 3.1 s.
  bar.object().set_active(false);
  h.frame();
  body.apply_hit(false);
  EXPECT_TRUE(bar.object().active_self());
  h.run_for(2.9f);
  EXPECT_TRUE(bar.object().active_self());
  h.run_for(0.2f);
  EXPECT_FALSE(bar.object().active_self());
}

using BodyDeath = BodiesScene;

// Losing balance isn't guarded by is_dead: a second call runs the callback again, so a listener
// that must act once has to keep its own flag. Walking stops within the call, while the Balance
// components are only looked for after a frame, because destruction is deferred.
TEST_F(BodyDeath, EveryLossOfBalanceCallsBackAndRemovesEveryBalance) {
  add_room();
  Body_Controller& body = place(2.0f);
  int deaths = 0;
  body.set_Death_CallBack([&] { ++deaths; });
  h.frame();
  body.Animate_WALK = true;
  body.Body_Lost_Balance();
  EXPECT_TRUE(body.is_dead);
  EXPECT_FALSE(body.Animate_WALK);
  EXPECT_EQ(deaths, 1);
  body.Body_Lost_Balance();
  EXPECT_EQ(deaths, 2);
  h.frame();
  for (const auto& l : body.Body_Joints) EXPECT_EQ(l->object().get_component<Balance>(), nullptr);
  EXPECT_EQ(chest(body).object().get_component<Balance>(), nullptr);
}

TEST_F(BodyDeath, ALimpBodyFalls) {
  add_room();
  Body_Controller& body = place(2.0f);
  // Ten frames let the body settle on its feet, so the head height taken next is a standing height
  // and the drop of 0.8 comes from going limp.
  h.frame(10);
  float head = limb(body, 0).object().position().y;
  body.Body_Lost_Balance();
  h.run_for(3.0f);
  EXPECT_LT(limb(body, 0).object().position().y, head - 0.8f);
}

TEST_F(BodyDeath, AtomicBlastSplatsEverySegmentAndTearsEveryLimb) {
  add_room();
  Body_Controller& body = place(10.0f);
  int deaths = 0;
  body.set_Death_CallBack([&] { ++deaths; });
  h.frame();
  h.audio().clear_played();
  body.Apply_A_Bomb(-1, {0.0f, 0.0f});
  EXPECT_TRUE(body.is_dead);
  EXPECT_EQ(deaths, 1);
  // 14 is the 13 limbs plus the chest, which isn't in Body_Joints. Each of them leaves one wall
  // splat and plays one hard hit, one splat and one tear.
  EXPECT_EQ(splat_count(), 14);
  EXPECT_EQ(played("hit_hard"), 14);
  EXPECT_EQ(played("splat"), 14);
  EXPECT_EQ(played("tear"), 14);
  for (const auto& s : splats->children()) {  // every segment is nearest to the floor
    EXPECT_LE(s->position().y, -3.8f + 1e-4f);
    EXPECT_GE(s->position().y, -4.3f - 1e-4f);
  }
  // The hinge joints are destroyed at the end of a frame, so their absence can't be checked right
  // after the blast.
  h.frame();
  for (const auto& l : body.Body_Joints) {
    EXPECT_FALSE(l->joint) << l->object().name;
    EXPECT_EQ(l->object().get_component<engine::HingeJoint>(), nullptr);
    EXPECT_NE(l->object().find_child("tear_blood"), nullptr);
    EXPECT_TRUE(l->fully_Blooded);
    EXPECT_TRUE(l->Joint_splatter->is_Full_Blood);
    EXPECT_EQ(l->get_Balance(), nullptr);
  }
  // The chest is checked apart for blood only: it gets the tear effect and the drenching like the
  // limbs, but the joint checks are made on the limbs.
  EXPECT_NE(chest(body).object().find_child("tear_blood"), nullptr);
  EXPECT_TRUE(chest(body).fully_Blooded);
}

// A ranged blast, unlike the atomic one, leaves the limbs attached and puts nothing on the walls.
// It still drenches and pushes a body that is already dead, and runs the death callback again,
// which is why the count goes from 1 to 2.
TEST_F(BodyDeath, RangedBlastOnADeadBodyCallsBackDrenchesAndPushes) {
  add_room();
  Body_Controller& body = place(10.0f);
  int deaths = 0;
  body.set_Death_CallBack([&] { ++deaths; });
  h.frame();
  body.Body_Lost_Balance();
  ASSERT_EQ(deaths, 1);
  Vec2 before = body.get_body_pos();
  // The bomb sits one unit to the left of the chest, so the push must go towards positive x.
  body.Apply_A_Bomb(3, body.get_body_pos() - Vec2{1.0f, 0.0f});
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(splat_count(), 0);  // no wall splats below the atomic bomb
  for (const auto& l : body.Body_Joints) {
    EXPECT_TRUE(l->fully_Blooded);
    EXPECT_FLOAT_EQ(l->Hit_Force, l->Blooded_Force);
  }
  h.frame();
  for (const auto& l : body.Body_Joints) EXPECT_TRUE(l->joint) << l->object().name;
  EXPECT_GT(body.get_body_pos().x, before.x + 0.05f);
}

TEST(BombPush, FactorByTypeAndForceGrowsWithDistance) {
  struct Case {
    int type;
    float factor;
  };
  // Type 7 is unknown and falls back to the same factor as type 0.
  const Case cases[] = {{-1, 10000}, {0, 100}, {1, 1000}, {2, 2000}, {3, 3000}, {7, 100}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(props_controller::bomb_push_factor(c.type), c.factor);

  engine::testing::Harness h(0.02f);
  // With gravity off and a known mass of 2, the velocity after one step comes from the push alone
  // and can be worked out by hand.
  auto make = [&](Vec2 p) -> engine::Rigidbody& {
    engine::Object& o = h.create("prop");
    o.set_position(p);
    engine::RigidbodyDef def;
    def.gravity_scale = 0.0f;
    def.mass = 2.0f;
    auto& rb = o.add_component<engine::Rigidbody>(def);
    o.add_component<engine::BoxCollider>(Vec2{0.2f, 0.2f});
    return rb;
  };
  engine::Rigidbody& near = make({1.0f, 0.0f});
  engine::Rigidbody& far = make({0.0f, 10.0f});
  h.frame();
  props_controller::Apply_Bomb_Push(&near, {0.0f, 0.0f}, 2);
  props_controller::Apply_Bomb_Push(&far, {0.0f, 0.0f}, 0);
  // A null body is accepted and ignored.
  props_controller::Apply_Bomb_Push(nullptr, {0.0f, 0.0f}, 2);
  h.frame();
  // A force for one step: v = F dt / m.
  EXPECT_NEAR(near.velocity().x, 2000.0f * 1.0f * 0.02f / 2.0f, 0.01f);
  EXPECT_NEAR(far.velocity().y, 100.0f * 10.0f * 0.02f / 2.0f, 0.01f);
  h.frame();
  EXPECT_NEAR(near.velocity().x, 20.0f, 0.01f);  // a force, not a lasting push
}

using BodySounds = BodiesScene;

// Each of the three sounds has its own next-allowed time, and playing one moves that time on by
// min_sound. The test sets the times by hand to reach the boundary exactly.
TEST_F(BodySounds, RateLimitedSoundsWaitMinSound) {
  add_room();
  Body_Controller& body = place(2.0f);
  body.min_sound = 1.0f;
  h.run_for(1.2f);  // past the soft sound of the feet touching down
  h.audio().clear_played();
  engine::AudioClip sword = engine::find_clip("sword");
  // Only a time strictly later than the next-allowed time plays.
  float now = engine::time().time();
  body.last_sword_played = body.last_ground_sound = body.last_explosive_sound = now;
  body.Play_Sword_Sound(sword);
  body.Play_Ground_Sound();
  body.Play_ExplosiveTouch_Sound();
  EXPECT_TRUE(h.audio().played().empty());
  // Zero lies in the past, so the first call of each pair plays and moves its time on by 1 s; the
  // second call, in the same frame, is then held back.
  body.last_sword_played = body.last_ground_sound = body.last_explosive_sound = 0.0f;
  body.Play_Sword_Sound(sword);
  body.Play_Sword_Sound(sword);
  body.Play_Ground_Sound();
  body.Play_Ground_Sound();
  body.Play_ExplosiveTouch_Sound();
  body.Play_ExplosiveTouch_Sound();
  EXPECT_EQ(played("sword"), 1);
  EXPECT_EQ(played("hit_soft"), 1);
  EXPECT_EQ(played("bomb_touch"), 1);
  // 0.9 s is still inside the 1 s wait. The further 0.2 s makes 1.1 s, and the sword sounds again.
  h.run_for(0.9f);
  body.Play_Sword_Sound(sword);
  EXPECT_EQ(played("sword"), 1);
  h.run_for(0.2f);
  body.Play_Sword_Sound(sword);
  EXPECT_EQ(played("sword"), 2);
  // The sword's volume varies from play to play, so only its range of 0.4 to 0.6 is checked.
  for (const auto& s : h.audio().played()) {
    if (s.clip == "sword") {
      EXPECT_GE(s.volume, 0.4f - 1e-4f);
      EXPECT_LE(s.volume, 0.6f + 1e-4f);
    }
  }
  body.Play_BulletHit_Sound();
  body.Play_BulletHit_Sound();
  EXPECT_EQ(played("bullet_hit"), 2);  // not rate-limited
}

// The body is spawned straight into the scene, not through the livings controller, so it has none.
// Sounds, wall splats and deletion all go through the controller, and without it they do nothing:
// even Delete_Body leaves the object alive.
TEST_F(BodySounds, NoControllerPlaysNothing) {
  engine::Object& o = h.scene().spawn(*lc->Livings_Templates[0], {2.0f, 0.0f}, 0.0f);
  auto* body = o.get_component<Body_Controller>();
  h.frame(2);
  body->Play_BulletHit_Sound();
  body->Wall_Hit(nullptr, {0.0f, 0.0f});
  body->Delete_Body();
  h.frame();
  EXPECT_TRUE(h.audio().played().empty());
  EXPECT_EQ(splat_count(), 0);
  EXPECT_FALSE(o.is_destroying());
}

using SplatPlacement = BodiesScene;

TEST_F(SplatPlacement, ByWallName) {
  // On the floor and the left wall Min is a larger number than Max, so the random placement must
  // cope with a range given from high to low.
  walls_data->splat_Min_Y = -3.8f;
  walls_data->splat_Max_Y = -4.3f;
  walls_data->splat_Left_Min_X = -3.9f;
  walls_data->splat_Left_Max_X = -4.1f;
  walls_data->splat_Up_Min_Y = 15.8f;
  walls_data->splat_Up_Max_Y = 16.2f;
  Body_Controller& body = place(2.0f);
  h.frame();
  struct Case {
    const char* name;
    float angle;
    float x_lo, x_hi, y_lo, y_hi;
  };
  const Vec3 hit{5.0f, 7.0f, 3.0f};
  // Each row gives the angle, then the x range, then the y range. Equal bounds mean a fixed
  // coordinate or one kept from the hit: the ground keeps x = 5 and picks its y, the left wall
  // keeps y = 7 and picks its x.
  const Case cases[] = {
      {"ground", 0, 5, 5, -4.3f, -3.8f},          {"left", -90, -4.1f, -3.9f, 7, 7},
      {"right", 90, 37.8f, 38.2f, 7, 7},          {"up", 180, 5, 5, 15.8f, 16.2f},
      {"self_right", 90, 61.554f, 61.554f, 7, 7}, {"Hole_ground", 0, 5, 5, -22.476f, -22.476f},
      {"Hole2_ground", 0, 5, 5, -163, -163},      {"Hole_Right", 90, 39.347f, 39.347f, 7, 7},
      {"Hole_Left", -90, 5.72f, 5.72f, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object& w = h.create(c.name);
    // 33 matches none of the expected angles, so a wall name that failed to set the angle would
    // show up.
    body.splat_angle = 33.0f;
    Vec3 p = body.get_Splat_Pos(&w, hit);
    EXPECT_FLOAT_EQ(body.splat_angle, c.angle);
    EXPECT_GE(p.x, c.x_lo - 1e-4f);
    EXPECT_LE(p.x, c.x_hi + 1e-4f);
    EXPECT_GE(p.y, c.y_lo - 1e-4f);
    EXPECT_LE(p.y, c.y_hi + 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
  }
  // Any other name: the point and the previous angle stay.
  engine::Object& other = h.create("crate");
  body.splat_angle = 33.0f;
  // The hit comes back whole, including its z of 3, while a known wall name sets z to 0.
  EXPECT_EQ(body.get_Splat_Pos(&other, hit), hit);
  EXPECT_FLOAT_EQ(body.splat_angle, 33.0f);
}

TEST_F(SplatPlacement, WallBloodSpawnsUnderTheSplatParentTurnedToTheWall) {
  // This wall's base angle is 0, so a random turn of up to 10 degrees either way is all the
  // rotation a splat can have.
  walls_data->splat_Rot_Bounds = 10.0f;
  Body_Controller& body = place(2.0f);
  h.frame();
  engine::Object& w = h.create("Hole2_ground");
  for (int i = 0; i < 20; ++i) body.Wall_Hit(&w, {3.0f + static_cast<float>(i), 50.0f});
  ASSERT_EQ(splat_count(), 20);
  for (const auto& s : splats->children()) {
    EXPECT_FLOAT_EQ(s->position().y, -163.0f);
    EXPECT_LE(std::fabs(s->rotation()), 10.0f + 1e-3f);
  }
  EXPECT_EQ(played("hit_hard"), 20);
  EXPECT_EQ(played("splat"), 20);
  // Each splat is drawn in the shape it picked, and the shapes vary.
  h.frame();
  // The shape is picked at random, so 20 splats are made to have more than one distinct mask among
  // them.
  std::set<std::string> shapes;
  for (const auto& s : splats->children()) {
    auto* mask = s->get_component<engine::SpriteMask>();
    auto* sprite = s->get_component<engine::Sprite>();
    ASSERT_TRUE(mask && sprite);
    // Masked, with no shape of its own: the picked mask alone decides where it shows.
    EXPECT_TRUE(sprite->masked);
    EXPECT_FALSE(sprite->texture);
    ASSERT_TRUE(mask->texture);
    shapes.insert(mask->texture.name());
  }
  EXPECT_GT(shapes.size(), 1u);

  body.Wall_Hit(nullptr, {3.0f, 50.0f});  // no wall: no splat, no sound
  EXPECT_EQ(splat_count(), 20);
  EXPECT_EQ(played("hit_hard"), 20);
}

TEST_F(SplatPlacement, WallBloodIsBoundedAndReusesTheOldestSplat) {
  Body_Controller& body = place(2.0f);
  h.frame();
  // The bound is lowered to 5 so that a few hits fill the pool. Until it is full each hit adds a
  // child in order, which makes child 0 the oldest.
  Splat_Pool::of(*splats).max_splats = 5;
  engine::Object& w = h.create("ground");
  for (int i = 0; i < 5; ++i) body.Wall_Hit(&w, {static_cast<float>(i), 0.0f});
  ASSERT_EQ(splat_count(), 5);
  engine::Object* oldest = splats->child(0);
  engine::Object* second = splats->child(1);
  body.Wall_Hit(&w, {30.0f, 0.0f});
  h.frame();
  EXPECT_EQ(splat_count(), 5);
  EXPECT_NEAR(oldest->position().x, 30.0f, 1e-3f);  // the oldest went to the new hit
  // 40 hits are eight full rounds of the five splats. They are moved, not respawned, so the
  // pointer to the second one still holds afterwards.
  for (int i = 0; i < 40; ++i) body.Wall_Hit(&w, {static_cast<float>(i % 7), 0.0f});
  h.frame();
  EXPECT_EQ(splat_count(), 5);
  EXPECT_EQ(Splat_Pool::of(*splats).count(), 5);
  // One destroyed by other means is made again in its turn, still within the bound.
  engine::destroy(*second);
  h.frame();
  // Five hits go once round the whole pool, so the turn of the destroyed splat is sure to come.
  for (int i = 0; i < 5; ++i) body.Wall_Hit(&w, {1.0f, 0.0f});
  h.frame();
  EXPECT_EQ(splat_count(), 5);
  // Reused splats sound like new ones: 5 + 1 + 40 + 5 = 51 hits, though no more than five splats
  // remain.
  EXPECT_EQ(played("splat"), 51);
}

using BodyWalk = BodiesScene;

TEST_F(BodyWalk, TheWalkButtonSwingsArmsAndLegsInOppositionAndStops) {
  add_room();
  Body_Controller& body = place(10.0f);
  h.frame();
  auto target = [&](std::size_t i) { return limb(body, i).get_Balance()->targetRotation; };
  // The walk button works from whichever segment is pressed, since it toggles the walk of the
  // whole body: a leg starts it here and the chest stops it below.
  limb(body, 7).item_walk();
  ASSERT_TRUE(body.Animate_WALK);
  h.frame();
  // limb: 3, 4 front arm; 5, 6 back arm; 7, 8 first leg; 9, 10 second leg.
  const float first[] = {20, 20, -20, -20, 40, -10, -40, 10};
  for (std::size_t i = 3; i <= 10; ++i) EXPECT_FLOAT_EQ(target(i), first[i - 3]) << i;
  EXPECT_FLOAT_EQ(target(0), 0.0f);
  // The sign is flipped after the targets are written, so it already holds the direction of the
  // next swing.
  EXPECT_EQ(body.factor_, -1);
  h.run_for(0.21f);  // the next swing mirrors every target
  for (std::size_t i = 3; i <= 10; ++i) EXPECT_FLOAT_EQ(target(i), -first[i - 3]) << i;

  chest(body).item_walk();  // the second press stops and straightens the limbs
  EXPECT_FALSE(body.Animate_WALK);
  for (std::size_t i = 3; i <= 10; ++i) EXPECT_FLOAT_EQ(target(i), 0.0f) << i;
  // 0.5 s is longer than two swings, so a cycle that was still running would have moved the
  // targets away from 0.
  h.run_for(0.5f);
  for (std::size_t i = 3; i <= 10; ++i) EXPECT_FLOAT_EQ(target(i), 0.0f) << i;
}

TEST_F(BodyWalk, AMirroredBodyKeepsItsOwnLegAnglesAndADeadOneNeverWalks) {
  add_room();
  Body_Controller& body = place(10.0f);
  h.frame();
  body.Flip();
  // Two rounds show that starting and stopping doesn't alter the mirrored leg angles; a sign
  // flipped at each start would show in the second round.
  for (int round = 0; round < 2; ++round) {
    body.toggle_Walk();
    EXPECT_TRUE(body.Animate_WALK);
    EXPECT_FLOAT_EQ(body.target_Leg_Angle, 0.0f);
    EXPECT_FLOAT_EQ(body.target_LowerLeg_Angle, -40.0f);
    body.toggle_Walk();
    EXPECT_FALSE(body.Animate_WALK);
  }
  body.toggle_Walk();
  body.Body_Lost_Balance();
  EXPECT_FALSE(body.Animate_WALK);
  // A dead body ignores the toggle, so it can't be set walking again.
  body.toggle_Walk();
  EXPECT_FALSE(body.Animate_WALK);
  h.frame();  // with every balance gone the cycle has nothing to write
}
