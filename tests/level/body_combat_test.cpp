// A level body's jump, aim and facing, weapon taking and firing direction.
#include <cmath>

#include "bodies/Balance.h"
#include "combat_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"

using engine::Vec2;

namespace {

// Reads the rotation the limb's Balance is steering towards, not the angle the limb has reached,
// so a test can check it right after a call without running a frame. The limb must have a Balance,
// as nothing here checks for null.
float target(Body_Controller& b, std::size_t limb) {
  return b.Body_Joints[limb]->get_Balance()->targetRotation;
}
// Callers use only the sign: a negative local x scale means the head is flipped.
float head_x_scale(Body_Controller& b) {
  return b.Body_Joints[0]->object().local_scale().x;
}
// The body must already hold a weapon. As with the head, only the sign is compared.
float weapon_y_scale(Body_Controller& b) {
  return b.weapon->object().local_scale().y;
}
Vec2 chest_velocity(Body_Controller& b) {
  return b.chest_Joint->rb->velocity();
}

// A refused jump leaves the chest's speed and the last start alone.
void body_jump_refused(Body_Controller& b) {
  const Vec2 before = chest_velocity(b);
  const float x = b.last_jump_x, y = b.last_jump_y;
  b.Jump();
  EXPECT_FLOAT_EQ(chest_velocity(b).x, before.x);
  EXPECT_FLOAT_EQ(chest_velocity(b).y, before.y);
  // Without this check, a chest that already moved at jumpForce would pass the comparison above
  // even if the jump had gone ahead.
  EXPECT_NE(chest_velocity(b).y, b.jumpForce);
  EXPECT_FLOAT_EQ(b.last_jump_x, x);
  EXPECT_FLOAT_EQ(b.last_jump_y, y);
}

}  // namespace

using BodyAim = CombatScene;

// The back sector is the closed range from -160 to -30 degrees. Each case aims three times at one
// angle, because code that negated the scale on every call would look right after the first call
// and wrong after the second.
TEST_F(BodyAim, BackSectorIncludesBothBoundsAndFlipsHeadAndWeaponOnce) {
  struct Case {
    float angle;
    bool back;
  };
  // Both bounds, a point between them, a tenth of a degree outside either bound (-29.9 and
  // -160.1), and angles well away from the sector.
  const Case cases[] = {{-30.0f, true},   {-160.0f, true}, {-90.0f, true}, {-29.9f, false},
                        {-160.1f, false}, {0.0f, false},   {90.0f, false}, {170.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // A new body for each case, so the facing left by the previous angle cannot influence the
    // result.
    Body_Controller& body = player_at(4.0f);
    h.frame();
    body.Change_Weopon(&pickup_at(20.0f, content::kPistol));
    ASSERT_NE(body.weapon.get(), nullptr);
    for (int i = 0; i < 3; ++i) {
      body.Change_hand_Rot(c.angle);
      EXPECT_FLOAT_EQ(target(body, 3), c.angle);
      EXPECT_FLOAT_EQ(target(body, 4), c.angle);
      EXPECT_TRUE(body.reset_hand);
      EXPECT_EQ(body.is_weapon_forward, !c.back);
      // Repeated calls in one sector turn neither the head nor the weapon again.
      EXPECT_EQ(head_x_scale(body) < 0.0f, c.back);
      EXPECT_EQ(weapon_y_scale(body) < 0.0f, c.back);
    }
    body.Delete_Body();
    h.frame();
  }
}

TEST_F(BodyAim, CrossingBackAndForthFlipsEachTime) {
  Body_Controller& body = player_at(4.0f);
  h.frame();
  body.Change_Weopon(&pickup_at(20.0f, content::kRifle));
  // The step from -90 to -100 stays in the back sector and must not flip anything; the three steps
  // after it each cross the boundary.
  const float angles[] = {-90.0f, -100.0f, 90.0f, -45.0f, 45.0f};
  const bool forward[] = {false, false, true, false, true};
  for (std::size_t i = 0; i < std::size(angles); ++i) {
    body.Change_hand_Rot(angles[i]);
    EXPECT_EQ(body.is_weapon_forward, forward[i]) << i;
    EXPECT_EQ(head_x_scale(body) > 0.0f, forward[i]) << i;
    EXPECT_EQ(weapon_y_scale(body) > 0.0f, forward[i]) << i;
  }
}

TEST_F(BodyAim, ArmDropsOnlyAfterTheResetDelay) {
  Body_Controller& body = player_at(4.0f);
  h.frame();
  // One second lies between the two checks below: after 0.9 s the arm is still up, after 1.1 s in
  // total it has dropped. The 0.1 s on either side leaves room for frame steps.
  body.attack_reset_delay = 1.0f;
  body.Change_hand_Rot(60.0f);
  h.run_for(0.9f);
  EXPECT_TRUE(body.reset_hand);
  EXPECT_FLOAT_EQ(target(body, 3), 60.0f);
  h.run_for(0.2f);
  EXPECT_FALSE(body.reset_hand);
  EXPECT_FLOAT_EQ(target(body, 3), 0.0f);
  EXPECT_FLOAT_EQ(target(body, 4), 0.0f);
}

// Aimed long enough for the arm to get there, a weapon hangs barrel towards the aim, drawn
// upright, and fires the way its barrel points: on both sides, for a body mirrored at its
// root as for one that is not.
TEST_F(BodyAim, WeaponPointsUprightAndFiresWhereItAimsOnBothSidesMirroredOrNot) {
  struct Case {
    bool mirrored;
    float angle;
  };
  const Case cases[] = {{false, 90.0f}, {false, -90.0f}, {true, -90.0f}, {true, 90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mirrored " << c.mirrored << " angle " << c.angle);
    Body_Controller& body = player_at(10.0f, c.mirrored);
    h.frame();
    EXPECT_EQ(body.scale_factor, c.mirrored ? -1 : 1);
    body.Change_Weopon(&pickup_at(25.0f, content::kPistol));
    // The aim is repeated before each of the 60 frames, which keeps the target in place while
    // physics turns the arm towards it.
    for (int i = 0; i < 60; ++i) {
      body.Change_hand_Rot(c.angle);
      h.frame();
    }
    const hand_weapon& w = *body.weapon;
    const Vec2 barrel = drawn_axis(w.object(), 0);
    const Vec2 up = drawn_axis(w.object(), 1);
    // Folds left and right into one check: at -90 the barrel's x should be near -1, and multiplied
    // by -1 it becomes positive. A result above 0.8 puts the barrel within about 37 degrees of
    // horizontal.
    const float side = c.angle > 0.0f ? 1.0f : -1.0f;
    EXPECT_GT(barrel.x * side, 0.8f);
    // The barrel check alone would also accept a weapon drawn upside down.
    EXPECT_GT(up.y, 0.8f);
    const Vec2 shot = fire_direction(w);
    // A dot product of two unit vectors, so 0.99 allows about 8 degrees between them. The barrel
    // comes from the world matrix with its mirroring, the shot from the muzzle's rotation and the
    // weapon's sign, so a mirrored body with the wrong sign would give about -1.
    EXPECT_GT(shot.x * barrel.x + shot.y * barrel.y, 0.99f);
    // The head looks the way the arm points.
    EXPECT_GT(drawn_axis(body.Body_Joints[0]->object(), 0).x * side, 0.0f);
    body.Delete_Body();
    h.frame();
  }
}

using BodyJump = CombatScene;

TEST_F(BodyJump, TwoJumpsFromTheSameSpotOnFlatGroundBothGo) {
  Body_Controller& body = player_at(6.0f);
  // Gives the body time to settle on the floor before the first jump.
  h.run_for(1.0f);
  for (int jump = 0; jump < 2; ++jump) {
    SCOPED_TRACE(jump);
    body.Jump();
    EXPECT_FLOAT_EQ(chest_velocity(body).x, 0.0f);
    EXPECT_FLOAT_EQ(chest_velocity(body).y, body.jumpForce);
    // Read before another frame runs, so the leg is still where it was when the jump recorded its
    // start. The record holds absolute values of the leg position plus Jump_Offset.
    const Vec2 leg = body.Body_Joints[10]->object().position();
    EXPECT_NEAR(body.last_jump_x, std::fabs(leg.x + body.Jump_Offset.x), 1e-4f);
    EXPECT_NEAR(body.last_jump_y, std::fabs(leg.y + body.Jump_Offset.y), 1e-4f);
    // Long enough to come down again, so the second jump also starts from the ground.
    h.run_for(2.5f);
  }
}

TEST_F(BodyJump, NearThePreviousStartAtAnotherHeightThereIsNoJump) {
  struct Case {
    float dx, dy;
    bool jumps;
  };
  // Offsets of the recorded start from the present one. A jump is refused when the start is close
  // in x but differs in height: (0.3, 0.6) is refused, while (0.3, 0.4) is near enough in height
  // and (0.6, 0.6) far enough in x.
  const Case cases[] = {{0.0f, 0.0f, true}, {0.3f, 0.6f, false}, {0.3f, -0.6f, false},
                        {0.3f, 0.4f, true}, {0.6f, 0.6f, true},  {-0.6f, 2.0f, true},
                        {0.0f, 3.0f, false}};
  Body_Controller& body = player_at(6.0f);
  h.run_for(1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    const Vec2 leg = body.Body_Joints[10]->object().position() + body.Jump_Offset;
    // Overwrites whatever the previous case recorded, so each case depends only on its own
    // offsets.
    body.last_jump_x = std::fabs(leg.x) + c.dx;
    body.last_jump_y = std::fabs(leg.y) + c.dy;
    // Clears the vertical speed, so that finding jumpForce there afterwards can only come from
    // this jump.
    body.chest_Joint->rb->set_velocity({0.5f, 0.0f});
    body.Jump();
    EXPECT_EQ(chest_velocity(body).y == body.jumpForce, c.jumps);
    h.run_for(2.5f);
  }
}

TEST_F(BodyJump, NoJumpOffBodySegmentsOrInTheAir) {
  // Standing on a block tagged "body", as on a fallen ragdoll.
  engine::Object& block = wall("ground", {20.0f, kFloor + 0.5f}, {4.0f, 1.0f});
  block.tag = "body";
  Body_Controller& on_bodies = stand(*content::level_player_template(walls_data), 20.0f);
  // stand() places the body at floor level, inside the block. The block is centred 0.5 above the
  // floor and is 1.0 high, so its top is at kFloor + 1.0; the body is lifted there before any
  // frame runs.
  on_bodies.object().set_position({20.0f, kFloor + 1.0f + content::kHumanSoleDepth + 0.01f});
  h.run_for(1.0f);
  body_jump_refused(on_bodies);
  // High in the air: no ray meets anything.
  engine::Object& o = h.scene().spawn(*content::level_player_template(walls_data),
                                      {8.0f, kCeiling - 3.0f}, 0.0f, &lc->object());
  // Set up by hand because stand() would put it on the floor. Only one frame passes before the
  // jump, so it is still high up.
  Body_Controller& flying = *o.get_component<Body_Controller>();
  flying.Set_Up_Body(lc);
  h.frame();
  body_jump_refused(flying);
}

using BodyWalk = CombatScene;

TEST_F(BodyWalk, MirroredBodyWalksWithStraightLegsAlsoAfterAStop) {
  struct Case {
    bool mirrored;
    float leg, lower_leg;
  };
  // The angles are not simply negated for a mirrored body: the pair 40 and -10 becomes 0 and -40.
  const Case cases[] = {{false, 40.0f, -10.0f}, {true, 0.0f, -40.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mirrored);
    Body_Controller& body = player_at(8.0f, c.mirrored);
    h.frame();
    // The second round starts walking again after a stop and must find the same angles.
    for (int round = 0; round < 2; ++round) {
      body.toggle_Walk();
      ASSERT_TRUE(body.Animate_WALK);
      EXPECT_FLOAT_EQ(body.target_Leg_Angle, c.leg);
      EXPECT_FLOAT_EQ(body.target_LowerLeg_Angle, c.lower_leg);
      // The next swing comes once the last one's pause is over.
      for (int i = 0; i < 20 && target(body, 8) == 0.0f; ++i) h.frame();
      // After the swing, the targets carry the sign opposite to factor_: with factor_ at -1, the
      // unmirrored limb 7 is at 40 and limb 8 at -10.
      const float f = static_cast<float>(-body.factor_);
      EXPECT_FLOAT_EQ(target(body, 7), c.leg * f);
      EXPECT_FLOAT_EQ(target(body, 8), c.lower_leg * f);
      body.toggle_Walk();
      EXPECT_FALSE(body.Animate_WALK);
      EXPECT_FLOAT_EQ(target(body, 7), 0.0f);
    }
    body.Delete_Body();
    h.frame();
  }
}
