// Swords: sticking into segments, release, the collision toggle and contact sounds.
#include <cmath>

#include "weapons_fixture.h"

using engine::Vec2;

class Swords : public WeaponsScene {};

TEST_F(Swords, DroppedOnAStandingHumanItSticksAndKills) {
  Body_Controller& body = place(6.0f);
  h.run_for(0.3f);
  // The sword starts 2.6 above the chest and falls by itself, so this test goes through real
  // contacts instead of handing them over.
  swords_controller& s = sword(1, chest(body).object().position() + Vec2{0.0f, 2.6f});
  h.run_for(1.5f);
  sword_part* blade = s.s_part.get();
  ASSERT_NE(blade, nullptr);
  ASSERT_TRUE(blade->is_Fixed);
  engine::Object* segment = s.object().parent();
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->tag, "body");
  // While stuck, the sword is a kinematic child of the segment with a trigger for a blade, so it
  // moves with the body without pushing against it.
  EXPECT_TRUE(s.rb->is_kinematic());
  EXPECT_TRUE(s.swordColl->is_trigger());
  EXPECT_EQ(blade->tmp_coll->object().name, segment->name);
  EXPECT_TRUE(body.is_dead);
  EXPECT_GE(played("cut"), 1);

  // It rides with the segment.
  const Vec2 offset = segment->inverse_transform_point(s.object().position());
  // Measured in the segment's own coordinates, so the offset stays the same however the dead body
  // falls or turns.
  h.run_for(1.0f);
  const Vec2 now = segment->inverse_transform_point(s.object().position());
  EXPECT_NEAR(now.x, offset.x, 0.02f);
  EXPECT_NEAR(now.y, offset.y, 0.02f);
}

TEST_F(Swords, StuckBladeDoesNotStickTwice) {
  Body_Controller& body = place(6.0f);
  swords_controller& s = sword(0, {2.0f, 3.0f});
  sword_part& blade = *s.s_part;
  JointBehaviour& leg = limb(body, 7);
  JointBehaviour& head = limb(body, 0);
  blade.on_collision_enter(contact(*leg.coll));
  ASSERT_TRUE(blade.is_Fixed);
  EXPECT_EQ(s.object().parent(), &leg.object());
  // The blade is already fixed, so this contact must leave the parent, the remembered collider and
  // the head's own flag as they were, and play no second "stab".
  blade.on_collision_enter(contact(*head.coll));
  EXPECT_EQ(s.object().parent(), &leg.object());
  EXPECT_TRUE(blade.tmp_coll == leg.coll.get());
  EXPECT_FALSE(head.some_Sword_fixed);
  EXPECT_EQ(played("stab"), 1);
}

TEST_F(Swords, SecondSwordFreesTheFirst) {
  Body_Controller& body = place(6.0f);
  JointBehaviour& leg = limb(body, 8);
  swords_controller& first = sword(0, {2.0f, 3.0f});
  swords_controller& second = sword(2, {3.0f, 3.0f});
  first.s_part->on_collision_enter(contact(*leg.coll));
  // A segment holds one sword at a time: the newcomer takes over `fixed_sword` and the earlier one
  // is let go completely, not just forgotten.
  second.s_part->on_collision_enter(contact(*leg.coll));
  EXPECT_TRUE(second.s_part->is_Fixed);
  EXPECT_TRUE(leg.fixed_sword == second.s_part.get());
  // The first is loose again: back under the props controller, dynamic, solid blade.
  EXPECT_FALSE(first.s_part->is_Fixed);
  EXPECT_FALSE(first.s_part->tmp_coll);
  EXPECT_EQ(first.object().parent(), &pc->object());
  EXPECT_FALSE(first.rb->is_kinematic());
  EXPECT_FALSE(first.swordColl->is_trigger());
}

TEST_F(Swords, NoStickIntoTheAvoidedBodyOrAnItemlessBodyTag) {
  Body_Controller& body = place(6.0f);
  Body_Controller& other = place(12.0f);
  swords_controller& s = sword(0, {2.0f, 3.0f});
  s.s_part->avoid_body = &body;
  // The avoided body is refused although its segment would otherwise qualify; the contact with the
  // other body at the end shows that the blade still works.
  s.s_part->on_collision_enter(contact(*limb(body, 1).coll));
  EXPECT_FALSE(s.s_part->is_Fixed);
  EXPECT_EQ(s.object().parent(), &pc->object());

  engine::Object& bare = h.create("bare");
  // The tag alone isn't enough: this object has no segment component to hold the sword, so the
  // blade stays free.
  bare.tag = "body";
  auto& bare_coll = bare.add_component<engine::BoxCollider>(Vec2{0.3f, 0.3f});
  s.s_part->on_collision_enter(contact(bare_coll));
  EXPECT_FALSE(s.s_part->is_Fixed);

  // Any other body is fair game.
  s.s_part->on_collision_enter(contact(*limb(other, 1).coll));
  EXPECT_TRUE(s.s_part->is_Fixed);
}

// The same drop as in the first test, but with the body avoided: the blade must stay solid, or it
// would sink into the body instead of bouncing.
TEST_F(Swords, AvoidedBodyMakesTheBladeBounceOff) {
  Body_Controller& body = place(6.0f);
  h.run_for(0.3f);
  swords_controller& s = sword(1, chest(body).object().position() + Vec2{0.0f, 2.6f});
  s.s_part->avoid_body = &body;
  h.run_for(1.5f);
  EXPECT_FALSE(s.s_part->is_Fixed);
  EXPECT_EQ(s.object().parent(), &pc->object());
  EXPECT_FALSE(s.swordColl->is_trigger());
}

TEST_F(Swords, OnlyTheStuckColliderLetsTheBladeOut) {
  Body_Controller& body = place(6.0f);
  swords_controller& s = sword(0, {2.0f, 3.0f});
  JointBehaviour& leg = limb(body, 7);
  s.s_part->on_collision_enter(contact(*leg.coll));
  // The head isn't the collider the blade is stuck in, so leaving it must not free the sword;
  // limbs of one body can overlap the blade and part from it at any time.
  s.s_part->check_Exit2d(limb(body, 0).coll.get());
  EXPECT_TRUE(s.s_part->is_Fixed);
  // The blade's own solid contact ending as it turns into a trigger is not a leave.
  s.on_collision_exit(contact(*leg.coll, s.swordColl.get()));
  EXPECT_TRUE(s.s_part->is_Fixed);
  // Leaving the remembered collider as a trigger is the real way out: the sword is freed and goes
  // back under the props controller.
  s.s_part->on_trigger_exit(*leg.coll);
  EXPECT_FALSE(s.s_part->is_Fixed);
  EXPECT_EQ(s.object().parent(), &pc->object());
}

TEST_F(Swords, CollisionToggleSwitchesBladeAndHiltButLeavesColl) {
  Body_Controller& body = place(6.0f);
  swords_controller& s = sword(2, {2.0f, 3.0f});
  s.s_part->on_collision_enter(contact(*limb(body, 1).coll));
  // Switching the colliders off must not pass for the blade leaving the segment, so the sword
  // stays fixed throughout. `coll` stays on in both states.
  s.item_DisableColl();
  EXPECT_TRUE(s.is_DisableColl);
  EXPECT_FALSE(s.swordColl->enabled());
  EXPECT_FALSE(s.HiltColl->enabled());
  EXPECT_TRUE(s.coll->enabled());
  EXPECT_TRUE(s.s_part->is_Fixed);
  s.item_DisableColl();
  EXPECT_FALSE(s.is_DisableColl);
  EXPECT_TRUE(s.swordColl->enabled());
  EXPECT_TRUE(s.HiltColl->enabled());
  EXPECT_TRUE(s.coll->enabled());
}

// Contacts are handed over with no time between them, and the expected numbers are running totals
// per clip. Each clip has its own cool-down, so a wall still sounds right after a blade, while the
// segment stays silent because the wall has just used the shared clip.
TEST_F(Swords, ContactSoundsCoolDownPerKind) {
  Body_Controller& body = place(12.0f);
  h.run_for(0.5f);  // game time past the zero the cool-downs start from
  swords_controller& s = sword(0, {2.0f, 3.0f});
  swords_controller& other = sword(1, {4.0f, 3.0f});
  engine::Collider& wall = *lc->Walls[0]->get_component<engine::Collider>();
  struct Case {
    engine::Collider* with;
    const char* clip;
    int expected;  // plays of that clip so far
  };
  const Case cases[] = {
      {other.swordColl.get(), "clank_sword", 1},      // another blade
      {other.swordColl.get(), "clank_sword", 1},      // within the second
      {&wall, "clank_ground", 1},                     // a wall still sounds
      {limb(body, 3).coll.get(), "clank_ground", 1},  // a segment shares the wall's clip
      {other.HiltColl.get(), "clank_gun", 1},         // a hilt has its own
      {other.HiltColl.get(), "clank_gun", 1},
  };
  for (const Case& c : cases) {
    s.on_collision_enter(contact(*c.with));
    EXPECT_EQ(played(c.clip), c.expected) << c.with->object().name;
  }
  // Past the one-second cool-down, so the next blade contact sounds again and brings that clip to
  // 2.
  h.run_for(1.1f);
  s.on_collision_enter(contact(*other.swordColl));
  EXPECT_EQ(played("clank_sword"), 2);
  for (const auto& p : h.audio().played())
    if (p.clip.starts_with("clank")) {
      EXPECT_GE(p.volume, 0.2f);
      EXPECT_LE(p.volume, 0.4f);
    }
}

// A stuck sword is a child of the segment, so destroying the living destroys it too. The props
// controller takes no part in this, which leaves a dead entry that its registry walks must
// tolerate.
TEST_F(Swords, DeletingTheLivingTakesItsStuckSwordAlong) {
  Body_Controller& body = place(6.0f);
  swords_controller& s = sword(0, {2.0f, 3.0f});
  engine::Ref<engine::Object> sword_obj(&s.object());
  s.s_part->on_collision_enter(contact(*limb(body, 1).coll));
  lc->Destroy_Living(&body);
  h.frame();
  EXPECT_FALSE(sword_obj);
  ASSERT_EQ(pc->props.size(), 1u);
  EXPECT_FALSE(pc->props[0]);  // a dead entry
}
