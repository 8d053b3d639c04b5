// Limb and chest segments: weapon hits, shields, level-weapon hits, wall reactions, tears,
// stuck blades and the enemy relay.
#include <cmath>

#include "bodies_fixture.h"
#include "level/enemy_behaviour.h"
#include "level/hand_weapon.h"
#include "props/sword_part.h"

using engine::Vec2;

namespace {

// A blade that counts how often a segment let it go.
class CountingBlade : public sword_part {
 public:
  int released = 0;
  // The base call is kept so that the blade really comes loose: the stuck-sword test reads
  // is_Fixed after it.
  void BodyCall_release_Knife() override {
    ++released;
    sword_part::BodyCall_release_Knife();
  }
};

// Counts the relayed triggers and does nothing else, as the base handlers are not called.
class RecordingEnemy : public enemy_behaviour {
 public:
  int entered = 0, exited = 0;
  void Tigger_(engine::Collider&) override { ++entered; }
  void Tigger_Exit(engine::Collider&) override { ++exited; }
};

}  // namespace

// One body stands at x 10 in a room, and the tests call its segments' handlers directly. That way
// the speed, point and order of hits are exact rather than left to the physics.
class Segments : public BodiesScene {
 public:
  Body_Controller* body = nullptr;
  // Counts calls of the death callback, not dead bodies, so it can pass 1 when a body that is
  // already dead is killed again.
  int deaths = 0;

  void SetUp() override {
    BodiesScene::SetUp();
    add_room();
    body = &place(10.0f);
    body->set_Death_CallBack([this] { ++deaths; });
    h.run_for(0.6f);  // past the soft sound of the feet touching down
    h.audio().clear_played();
  }

  // Builds a collision with one contact and a chosen relative speed, ready for on_collision_enter.
  // Nothing in it is special to walls: the segment tells them apart by the object, so bombs and
  // crates are passed the same way.
  engine::Collision wall_hit(engine::Object& wall, float speed, Vec2 point) {
    engine::Collision c;
    c.object = &wall;
    c.relative_velocity = {speed, 0.0f};
    c.contacts[0].point = point;
    c.contact_count = 1;
    return c;
  }

  engine::Object& ground() { return *lc->Walls[0]; }

  // The collider is a trigger, so a blade placed near a body doesn't push it. The tag is a
  // parameter because segments decide by it whether a leaving collider is a blade.
  CountingBlade& blade(const std::string& name, const std::string& tag = "sword") {
    engine::Object& o = h.create(name);
    o.tag = tag;
    o.add_component<engine::BoxCollider>(Vec2{0.1f, 0.5f}).set_trigger(true);
    return o.add_component<CountingBlade>();
  }
};

TEST_F(Segments, ShieldedLimbOnlySoundsTheShield) {
  JointBehaviour& head = limb(*body, 0);
  head.wearing_a_shield = true;
  Vec2 v0 = head.rb->velocity();
  head.bullet_call(50.0f, head.object().position() - Vec2{0.1f, 0.0f});
  h.frame();
  EXPECT_EQ(played("shield_hit"), 1);
  EXPECT_EQ(played("bullet_hit"), 0);
  EXPECT_EQ(head.Joint_splatter->active_count, 0);
  EXPECT_FALSE(body->is_dead);
  // A frame of physics has run since v0 was read, so the speed may drift a little; a shot that got
  // through would push harder than 0.2.
  EXPECT_NEAR(head.rb->velocity().x, v0.x, 0.2f);
}

TEST_F(Segments, GunshotOnTheHeadKillsEvenWhenNoSplatIsLeft) {
  JointBehaviour& head = limb(*body, 0);
  // All the head's splats are used up first, so the kill must come from the shot itself and not
  // from a new splat appearing.
  head.Joint_splatter->fully_Blood();
  head.bullet_call(5.0f, head.object().position() - Vec2{0.1f, 0.0f});
  EXPECT_EQ(played("bullet_hit"), 1);
  EXPECT_EQ(played("shield_hit"), 0);
  EXPECT_TRUE(body->is_dead);
  EXPECT_EQ(deaths, 1);
}

TEST_F(Segments, GunshotOnALimbPushesAndBleedsUntilItGoesLimp) {
  JointBehaviour& arm = limb(*body, 4);  // two splats
  // The shot comes from 0.2 to the left of the arm, so the push must be towards positive x.
  Vec2 from = arm.object().position() - Vec2{0.2f, 0.0f};
  arm.bullet_call(10.0f, from);
  h.frame();
  EXPECT_GT(arm.rb->velocity().x, 0.5f);  // pushed away from the shot
  EXPECT_EQ(arm.Joint_splatter->active_count, 1);
  EXPECT_NE(arm.get_Balance(), nullptr);
  arm.bullet_call(10.0f, from);
  EXPECT_TRUE(arm.fully_Blooded);
  // The second shot uses the last of the two splats. The limb's Balance is looked for after
  // another frame, when its removal has taken effect, and Hit_Force has dropped to Blooded_Force
  // by then as well.
  h.frame();
  EXPECT_EQ(arm.object().get_component<Balance>(), nullptr);
  EXPECT_FALSE(body->is_dead);
  EXPECT_FLOAT_EQ(arm.Hit_Force, arm.Blooded_Force);
}

// An unshielded chest plays the bullet clip and then the shield clip, where the head plays the
// bullet clip alone. With the shield on, only the shield clip sounds, and neither blood nor death
// follows.
TEST_F(Segments, ChestShotsSoundBothClipsUnlessShielded) {
  mid_chest_Joint& c = chest(*body);
  c.wearing_a_shield = true;
  c.bullet_call(5.0f, c.object().position());
  EXPECT_EQ(played("shield_hit"), 1);
  EXPECT_EQ(played("bullet_hit"), 0);
  EXPECT_FALSE(body->is_dead);
  EXPECT_EQ(c.Joint_splatter->active_count, 0);

  h.audio().clear_played();
  c.wearing_a_shield = false;
  c.bullet_call(5.0f, c.object().position());
  ASSERT_EQ(h.audio().played().size(), 2u);
  EXPECT_EQ(h.audio().played()[0].clip, "bullet_hit");
  EXPECT_EQ(h.audio().played()[1].clip, "shield_hit");
  EXPECT_TRUE(body->is_dead);
}

// The chest calls the death callback on each hit, even when it is drenched and the body is already
// dead, so the count climbs 1, 2, 3. Code that listens to the callback has to cope with repeats.
TEST_F(Segments, EverySwordOrBulletInTheChestKills) {
  mid_chest_Joint& c = chest(*body);
  c.Apply_Blood(false);  // already drenched
  c.sword_attack(engine::find_clip("sword"), c.object().position());
  EXPECT_EQ(deaths, 1);
  c.sword_call(engine::find_clip("sword"), c.object().position(), &blade("b"));
  EXPECT_EQ(deaths, 2);
  c.bullet_call(1.0f, c.object().position());
  EXPECT_EQ(deaths, 3);
}

TEST_F(Segments, SecondStuckSwordFreesTheFirst) {
  JointBehaviour& leg = limb(*body, 7);
  CountingBlade& first = blade("first");
  CountingBlade& second = blade("second");
  // Both blades are marked stuck by hand, since no physics drives them into the leg here. A
  // segment holds one stuck sword at a time: taking the second must release the first, and only
  // the first.
  first.is_Fixed = second.is_Fixed = true;
  leg.sword_call(engine::find_clip("sword"), leg.object().position(), &first);
  EXPECT_TRUE(leg.some_Sword_fixed);
  EXPECT_EQ(first.released, 0);
  leg.sword_call(engine::find_clip("sword"), leg.object().position(), &second);
  EXPECT_EQ(first.released, 1);
  EXPECT_FALSE(first.is_Fixed);
  EXPECT_EQ(second.released, 0);
  EXPECT_TRUE(leg.fixed_sword == &second);
  EXPECT_EQ(played("sword"), 1);  // the second within min_sound
  EXPECT_FALSE(body->is_dead);    // a leg is not vital
}

TEST_F(Segments, BladeLeavingTheTriggerIsReleased) {
  struct Case {
    const char* tag;
    bool stuck;
    int released;
  };
  // A release needs both a blade's tag, "sword" or "hilt", and a segment that is marked as holding
  // a stuck sword. The last two rows each lack one of these.
  const Case cases[] = {
      {"sword", true, 1}, {"hilt", true, 1}, {"sword", false, 0}, {"crate", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Limbs and the mid chest are separate classes with their own trigger handlers, so both go
    // through the same table.
    for (bool on_chest : {false, true}) {
      CountingBlade& b = blade(std::string("blade_") + c.tag, c.tag);
      engine::Collider& bc = *b.get_component<engine::Collider>();
      if (on_chest) {
        mid_chest_Joint& s = chest(*body);
        s.fixed_sword = &b;
        s.some_Sword_fixed = c.stuck;
        s.on_trigger_exit(bc);
        // The mark survives only where a stuck segment released nothing. The crate row keeps it
        // true, the stuck sword and hilt rows clear it, and the loose sword row had none to begin
        // with.
        EXPECT_EQ(s.some_Sword_fixed, c.stuck && c.released == 0);
      } else {
        JointBehaviour& s = limb(*body, 8);
        s.fixed_sword = &b;
        s.some_Sword_fixed = c.stuck;
        s.on_trigger_exit(bc);
        EXPECT_EQ(s.some_Sword_fixed, c.stuck && c.released == 0);
      }
      EXPECT_EQ(b.released, c.released);
    }
  }
}

TEST_F(Segments, ChestRelaysTriggersToItsEnemyOnly) {
  mid_chest_Joint& c = chest(*body);
  engine::Object& other = h.create("other");
  other.tag = "body";
  engine::Collider& oc = other.add_component<engine::BoxCollider>();
  // Without an enemy set, both calls must simply return. The counts of 1 further down therefore
  // come from the second pair of calls alone.
  c.on_trigger_enter(oc);  // no enemy: nothing
  c.on_trigger_exit(oc);
  auto& enemy = h.create("enemy").add_component<RecordingEnemy>();
  c.enemyBehaviour = &enemy;
  c.on_trigger_enter(oc);
  c.on_trigger_exit(oc);
  EXPECT_EQ(enemy.entered, 1);
  EXPECT_EQ(enemy.exited, 1);
  // A blade tagged "sword" leaving without a stuck sword is no "body": no relay.
  CountingBlade& b = blade("loose");
  c.on_trigger_exit(*b.get_component<engine::Collider>());
  EXPECT_EQ(enemy.exited, 1);
  EXPECT_EQ(b.released, 0);
}

// Traces one limb through its whole range. Speed 8.99 is soft, 9 makes the first splat, and 5
// makes none. Two hits at 12 use up the remaining splats and lower the threshold from 9 to 4, so
// the next 5 leaves a fourth mark on the wall. The four hard sounds match the hits at 9, 12, 12
// and 5.
TEST_F(Segments, WallThresholdAndItsDrop) {
  JointBehaviour& arm = limb(*body, 5);  // three splats, Hit_Force 9, Blooded_Force 4
  ASSERT_FLOAT_EQ(arm.Hit_Force, 9.0f);
  Vec2 p = arm.object().position();
  arm.on_collision_enter(wall_hit(ground(), 8.99f, p));
  EXPECT_EQ(splat_count(), 0);
  EXPECT_EQ(played("hit_soft"), 1);
  arm.on_collision_enter(wall_hit(ground(), 9.0f, p));  // exactly the threshold bleeds
  EXPECT_EQ(splat_count(), 1);
  EXPECT_EQ(arm.Joint_splatter->active_count, 1);
  arm.on_collision_enter(wall_hit(ground(), 5.0f, p));
  EXPECT_EQ(splat_count(), 1);
  arm.on_collision_enter(wall_hit(ground(), 12.0f, p));
  arm.on_collision_enter(wall_hit(ground(), 12.0f, p));
  EXPECT_TRUE(arm.fully_Blooded);
  EXPECT_FLOAT_EQ(arm.Hit_Force, 4.0f);
  arm.on_collision_enter(wall_hit(ground(), 5.0f, p));  // drenched: 5 is hard now
  EXPECT_EQ(splat_count(), 4);
  EXPECT_EQ(played("hit_hard"), 4);
  h.frame();
  EXPECT_NE(arm.object().get_component<Balance>(), nullptr);  // wall hits never limp a limb
  EXPECT_FALSE(body->is_dead);
}

TEST_F(Segments, WallImpactThatDrenchesTheHeadOrChestKills) {
  // A vital segment lives through hard knocks while it has splats left to show; the knock
  // that drenches it kills, later ones only splat the wall.
  JointBehaviour& torso = limb(*body, 1);  // a CHEST part with three splats
  const int n = torso.Joint_splatter->splat_total();
  ASSERT_GE(n, 2);
  Vec2 p = torso.object().position();
  // Runs n - 1 knocks, one short of drenching. With three splats, knocks one and two leave the
  // body alive and the third, after the loop, kills it.
  for (int i = 1; i < n; ++i) {
    torso.on_collision_enter(wall_hit(ground(), 20.0f, p));
    ASSERT_FALSE(body->is_dead) << "after knock " << i;
  }
  torso.on_collision_enter(wall_hit(ground(), 20.0f, p));
  EXPECT_TRUE(body->is_dead);
  EXPECT_EQ(deaths, 1);
  torso.on_collision_enter(wall_hit(ground(), 20.0f, p));  // already drenched: splat only
  EXPECT_EQ(deaths, 1);
  // Every hard knock marks the wall, the one after drenching included: three splats give four
  // marks.
  EXPECT_EQ(splat_count(), n + 1);

  mid_chest_Joint& c = chest(*body);
  // The mid chest follows the same rule on its own count. Its drenching knock calls the death
  // callback once more although the body is already dead, and its threshold falls to 3.
  for (int i = 0; i < 3; ++i) c.on_collision_enter(wall_hit(ground(), 10.0f, p));
  EXPECT_EQ(deaths, 2);
  EXPECT_FLOAT_EQ(c.Hit_Force, 3.0f);
}

// The head has a single splat, so its first hard knock is also the one that drenches it. The
// speeds are taken from Hit_Force, which keeps the test valid if that threshold is retuned. A
// second body is used to show that the death stays with the owner of the head.
TEST_F(Segments, OneHardKnockOnTheHeadKills) {
  Body_Controller& other = place(20.0f);
  int other_deaths = 0;
  other.set_Death_CallBack([&] { ++other_deaths; });
  h.frame();
  JointBehaviour& head = limb(other, 0);
  ASSERT_EQ(head.Joint_splatter->splat_total(), 1);
  Vec2 p = head.object().position();
  head.on_collision_enter(wall_hit(ground(), head.Hit_Force * 0.99f, p));  // a bump
  EXPECT_FALSE(other.is_dead);
  head.on_collision_enter(wall_hit(ground(), head.Hit_Force, p));
  EXPECT_TRUE(other.is_dead);
  EXPECT_EQ(other_deaths, 1);
  EXPECT_FALSE(body->is_dead);
}

// At speed 50 a wall would surely draw blood, so the object alone decides here. The bomb gives
// only its touch sound, and the plain crate gives nothing.
TEST_F(Segments, OnlyWallsAndBombsReact) {
  JointBehaviour& foot = limb(*body, 11);
  engine::Object& bomb = h.create("bomb");
  bomb.tag = "bomb";
  engine::Object& crate = h.create("crate");
  foot.on_collision_enter(wall_hit(bomb, 50.0f, foot.object().position()));
  foot.on_collision_enter(wall_hit(crate, 50.0f, foot.object().position()));
  EXPECT_EQ(played("bomb_touch"), 1);
  EXPECT_EQ(splat_count(), 0);
  EXPECT_EQ(foot.Joint_splatter->active_count, 0);
}

TEST_F(Segments, PrintImpulseWritesTheSpeed) {
  JointBehaviour& foot = limb(*body, 12);
  foot.print_Impulse = true;
  foot.on_collision_enter(wall_hit(ground(), 3.0f, foot.object().position()));
  EXPECT_TRUE(h.logged("impulse :3"));
}

TEST_F(Segments, TornFootGoesLimpAloneTornHeadKills) {
  JointBehaviour& foot = limb(*body, 11);
  // The handler is called with the foot's own joint, as the physics would do when it breaks. Only
  // that foot loses its Balance; the other foot, limb 12, keeps its own.
  foot.on_joint_break(*foot.joint);
  h.frame();
  EXPECT_EQ(foot.object().get_component<Balance>(), nullptr);
  EXPECT_NE(limb(*body, 12).object().get_component<Balance>(), nullptr);
  EXPECT_FALSE(body->is_dead);
  EXPECT_EQ(played("tear"), 1);
  EXPECT_NE(foot.object().find_child("tear_blood"), nullptr);
  // A torn limb is treated as drenched for later knocks, though just one splat is shown on it.
  EXPECT_FLOAT_EQ(foot.Hit_Force, foot.Blooded_Force);
  EXPECT_EQ(foot.Joint_splatter->active_count, 1);

  JointBehaviour& head = limb(*body, 0);
  head.on_joint_break(*head.joint);
  EXPECT_TRUE(body->is_dead);
  EXPECT_EQ(deaths, 1);
}

TEST_F(Segments, ABreakingRopeJointIsNoTear) {
  JointBehaviour& foot = limb(*body, 11);
  const float hit = foot.Hit_Force;
  // A rope adds a second joint to the same object, so a break reaches the foot's handler too. The
  // segment must compare the broken joint with its own before it tears.
  auto& rope = foot.object().add_component<engine::FixedJoint>();
  foot.on_joint_break(rope);
  h.frame();
  EXPECT_TRUE(foot.joint);
  EXPECT_NE(foot.get_Balance(), nullptr);
  EXPECT_EQ(played("tear"), 0);
  EXPECT_EQ(foot.Joint_splatter->active_count, 0);
  EXPECT_FLOAT_EQ(foot.Hit_Force, hit);
}

TEST_F(Segments, TearShowsTheSplatNearestTheHinge) {
  JointBehaviour& leg = limb(*body, 7);  // hinge at its top end
  // The hinge point is worked out before the break, as the joint may no longer be there to ask
  // afterwards.
  Vec2 hinge = leg.object().transform_point(leg.joint->anchor);
  leg.on_joint_break(*leg.joint);
  const Joint_Splat_Controller& splatter = *leg.Joint_splatter;
  // With a single spot, the nearest one would be right by default and the test would prove
  // nothing.
  ASSERT_GE(splatter.spots.size(), 2u);
  int shown = -1;
  int shown_count = 0;
  float best = 1e9f;
  int nearest = -1;
  // One pass finds both the spot that was made and the spot closest to the hinge, in world space,
  // so the two indices can be compared.
  for (std::size_t i = 0; i < splatter.spots.size(); ++i) {
    if (splatter.spots[i].made) {
      shown = static_cast<int>(i);
      ++shown_count;
    }
    float d =
        engine::distance(splatter.object().transform_point(splatter.spots[i].position), hinge);
    if (d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  EXPECT_EQ(shown_count, 1);
  EXPECT_EQ(shown, nearest);
  // The one made is a shown child at the nearest spot; no other is made.
  engine::Object* made = splatter.object().find_child("splat_" + std::to_string(nearest));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->active_self());
  EXPECT_NEAR(engine::distance(made->position(), hinge), best, 1e-4f);
  for (std::size_t i = 0; i < splatter.spots.size(); ++i) {
    if (static_cast<int>(i) == nearest) continue;
    EXPECT_EQ(splatter.object().find_child("splat_" + std::to_string(i)), nullptr) << i;
  }
}

TEST_F(Segments, LevelModeFrontArmKeepsItsBalanceBackArmGoesLimp) {
  body->health = body->StartHealth;  // four non-vital hits leave it alive
  body->set_living_for_level_mode();
  // Joints 0 to 4 may not lose their balance in level mode, while 5 and up may. Joint 4 therefore
  // stays balanced below and joint 6 goes limp, though both are equally drenched.
  for (std::size_t i = 0; i < body->Body_Joints.size(); ++i) {
    EXPECT_FALSE(limb(*body, i).can_be_moved);
    EXPECT_EQ(limb(*body, i).can_balance_disabled, i > 4) << i;
  }
  EXPECT_FALSE(chest(*body).can_be_moved);
  for (std::size_t i : {4u, 6u})
    for (int k = 0; k < 2; ++k) limb(*body, i).Attack_Hit(0.0f, limb(*body, i).object().position());
  h.frame();
  EXPECT_TRUE(limb(*body, 4).fully_Blooded);
  EXPECT_TRUE(limb(*body, 6).fully_Blooded);
  EXPECT_NE(limb(*body, 4).object().get_component<Balance>(), nullptr);
  EXPECT_EQ(limb(*body, 6).object().get_component<Balance>(), nullptr);
  EXPECT_FALSE(body->is_dead);
}

TEST_F(Segments, LevelHitOnADrenchedHeadStillCostsAThird) {
  add_health_bar(h, *body);
  body->health = body->StartHealth;
  body->healthBar->Set_blood_Gap(body->StartHealth);
  JointBehaviour& head = limb(*body, 0);
  // The head is drenched before the hit, so the loss of health can't depend on a new splat. Head
  // and chest each cost 3 here: health reads 7 after the first and 4 after the second.
  head.Apply_Blood(false);
  head.Attack_Hit(0.0f, head.object().position());
  EXPECT_EQ(body->health, 7);
  EXPECT_EQ(played("bullet_hit"), 1);
  chest(*body).Attack_Hit(0.0f, chest(*body).object().position());
  EXPECT_EQ(body->health, 4);
  h.frame();
  EXPECT_NE(chest(*body).object().get_component<Balance>(), nullptr);
}

TEST_F(Segments, OwnershipDeleteActivateAndWalk) {
  Body_Controller& other = place(20.0f);
  h.frame();
  EXPECT_TRUE(limb(*body, 3).check_if_belong_to_controller(body));
  EXPECT_FALSE(limb(*body, 3).check_if_belong_to_controller(&other));
  EXPECT_FALSE(limb(*body, 3).check_if_belong_to_controller(nullptr));
  EXPECT_TRUE(chest(*body).check_if_belong_to_controller(body));
  EXPECT_FALSE(chest(*body).check_if_belong_to_controller(&other));

  // The log is emptied first so that the check for a missing line is about this one call.
  h.clear_log();
  limb(*body, 3).item_Activate();
  EXPECT_FALSE(h.logged("item activate"));
  // Walking is a switch on the whole body, whichever segment is asked: the limb turns it on and
  // the chest turns it off again.
  limb(*body, 3).item_walk();
  EXPECT_TRUE(body->Animate_WALK);
  chest(*body).item_walk();
  EXPECT_FALSE(body->Animate_WALK);

  // The Ref goes empty once its object is destroyed, which makes the deletion visible. Deleting
  // any limb removes the whole body and its entry in Livings, so `body` must not be used after the
  // next frame.
  engine::Ref<engine::Object> gone(&body->object());
  limb(*body, 9).item_Delete();
  h.frame();
  EXPECT_FALSE(gone);
  ASSERT_EQ(lc->Livings.size(), 1u);
  EXPECT_TRUE(lc->Livings[0] == &other);
}
