// The turning bar, the follow camera and the keyboard walking rig.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "level/Movement.h"
#include "level/followplayer.h"
#include "level/mouving_bar.h"

namespace {

using engine::Vec2;

// The rate is in degrees a second. At 45 a step of 0.02 turns 0.9 degrees fifty times and a step
// of 0.05 turns 2.25 degrees twenty times, both reaching 45. A negative rate turns the other way.
TEST(MouvingBar, TurnsItsRateInOneSecondWhateverTheStepLength) {
  struct Case {
    float step;
    float rate;
  };
  for (Case c : {Case{0.02f, 45.0f}, Case{0.01f, 45.0f}, Case{0.05f, 45.0f}, Case{0.02f, -70.0f}}) {
    SCOPED_TRACE(std::to_string(c.step) + " " + std::to_string(c.rate));
    engine::testing::Harness h(c.step);
    // The physics step is set to the frame's own length, so frames and physics steps advance
    // together and the count below covers one second.
    h.runtime().time().set_fixed_delta_time(c.step);
    engine::Object& o = h.create("bar");
    auto& rb = o.add_component<engine::Rigidbody>();
    rb.set_kinematic(true);
    o.add_component<engine::BoxCollider>(Vec2{3.0f, 0.3f});
    auto& bar = o.add_component<mouving_bar>();
    bar.rb = &rb;
    bar.Rot_Speed = c.rate;
    // Rounded, not cut: 1 / 0.02f may land just under 50, and dropping the fraction would lose a
    // step.
    h.frame(static_cast<int>(std::lround(1.0f / c.step)));
    EXPECT_NEAR(rb.rotation(), c.rate, 0.05f);
    EXPECT_NEAR(o.rotation(), c.rate, 0.05f);
  }
}

TEST(MouvingBar, CarriesWhatLiesOnIt) {
  engine::testing::Harness h(0.02f);
  engine::Object& o = h.create("bar");
  auto& rb = o.add_component<engine::Rigidbody>();
  // A kinematic bar is not turned by the weight of the box, so it keeps its rate under load.
  rb.set_kinematic(true);
  o.add_component<engine::BoxCollider>(Vec2{4.0f, 0.3f});
  auto& bar = o.add_component<mouving_bar>();
  bar.rb = &rb;
  bar.Rot_Speed = 20.0f;
  engine::Object& box = h.create("box");
  box.set_position({1.5f, 0.5f});
  box.add_component<engine::Rigidbody>();
  box.add_component<engine::BoxCollider>(Vec2{0.5f, 0.5f});
  // The box starts at height 0.5 and on a still bar would only fall, so passing 0.6 takes a lift
  // from the turning bar.
  h.run_for(1.0f);
  // Turned counter-clockwise, the bar lifts its right end and the box with it.
  EXPECT_GT(box.position().y, 0.6f);
}

TEST(FollowPlayer, CoversItsShareOfTheGapEachStep) {
  struct Case {
    float smooth;
    float share;  // of the gap covered in one step
  };
  for (Case c : {Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{0.0f, 0.0f},
                 Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}}) {
    SCOPED_TRACE(c.smooth);
    engine::testing::Harness h(0.02f);
    engine::Object& cam = h.create("Main Camera");
    cam.set_position({1.0f, 2.0f});
    cam.z = -10.0f;
    engine::Object& target = h.create("chest");
    target.set_position({5.0f, -2.0f});
    auto& f = cam.add_component<followplayer>();
    f.followTransform = &target;
    f.smoothSpeed = c.smooth;
    h.frame();
    EXPECT_NEAR(cam.position().x, 1.0f + 4.0f * c.share, 1e-5);
    EXPECT_NEAR(cam.position().y, 2.0f - 4.0f * c.share, 1e-5);
    EXPECT_NEAR(f.smoothPos.x, cam.position().x, 1e-5);
    // Following works in x and y; the camera's depth must stay as it was set.
    EXPECT_FLOAT_EQ(cam.z, -10.0f);
    if (c.share == 0.5f) {
      // The share is taken of the remaining gap, not the first one: from 3 to 5 half of 2 is left
      // to add, giving 4.
      h.frame();
      EXPECT_NEAR(cam.position().x, 4.0f, 1e-5) << "half of what was left";
    }
  }
}

TEST(FollowPlayer, AGoneTargetLeavesTheCameraWhereItIs) {
  engine::testing::Harness h(0.02f);
  engine::Object& cam = h.create("Main Camera");
  cam.set_position({1.0f, 2.0f});
  engine::Object& target = h.create("chest");
  target.set_position({5.0f, 5.0f});
  auto& f = cam.add_component<followplayer>();
  f.followTransform = &target;
  engine::destroy(target);
  h.frame();
  // Read after the frame that follows the destroy, so the test asks that the camera stays put from
  // then on, not where it stopped.
  const Vec2 at = cam.position();
  h.frame(3);
  EXPECT_FLOAT_EQ(cam.position().x, at.x);
  EXPECT_FLOAT_EQ(cam.position().y, at.y);
}

// With smoothSpeed 1 the camera stands on its aim each step, so each case reads the aim itself.
TEST(FollowPlayer, RisesOnlyPastItsWindowAndHoldsItsHeightWhenTold) {
  // The window is how far the target may rise over the camera before it follows, and then it
  // trails by that much: 6 - 2.5 = 3.5, while a rise of 2 leaves it at 0. Drops have no window,
  // and a held height overrides both.
  struct Case {
    const char* what;
    float window;
    bool hold;
    float hold_y;
    float target_y;  // the camera starts at height 0 with the target there
    float camera_y;  // where the camera stands after the step
  };
  const Case cases[] = {
      {"no window follows every rise", 0.0f, false, 0.0f, 2.0f, 2.0f},
      {"a rise inside the window", 2.5f, false, 0.0f, 2.0f, 0.0f},
      {"a rise past the window", 2.5f, false, 0.0f, 6.0f, 3.5f},
      {"a drop is followed at once", 2.5f, false, 0.0f, -3.0f, -3.0f},
      {"held: a fall leaves the camera up", 0.0f, true, 0.0f, -8.0f, 0.0f},
      {"held at another height", 0.0f, true, 1.5f, -8.0f, 1.5f},
      {"held, the window does not count", 2.5f, true, 1.5f, -8.0f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::Harness h(0.02f);
    engine::Object& cam = h.create("Main Camera");
    engine::Object& target = h.create("chest");
    auto& f = cam.add_component<followplayer>();
    f.followTransform = &target;
    f.smoothSpeed = 1.0f;
    f.rise_window = c.window;
    // This step puts the camera on the target at height 0, the level from which each case's rise
    // or drop is measured. The hold comes after it and before the target moves.
    h.frame();
    if (c.hold) f.hold_height(c.hold_y);
    target.set_position({3.0f, c.target_y});
    h.frame();
    EXPECT_NEAR(cam.position().x, 3.0f, 1e-5) << "x is followed whatever the height";
    EXPECT_NEAR(cam.position().y, c.camera_y, 1e-5);
    f.release_height();
    // -10 lies below every height the cases end at, so this is a drop, followed at once even where
    // a window is still set. One check therefore fits all rows.
    target.set_position({3.0f, -10.0f});
    h.frame();
    EXPECT_NEAR(cam.position().y, -10.0f, 1e-5) << "released, it follows again";
  }
}

// Two legs far enough apart that a push never makes one strike the other.
struct LegRig {
  engine::testing::Harness h{1.0f / 60.0f};
  engine::Rigidbody* left = nullptr;
  engine::Rigidbody* right = nullptr;
  Movement* rig = nullptr;
  engine::Animator* anim = nullptr;

  // The root stays inactive while it is built, because the rig takes its bodies and animator when
  // first enabled. Enabled earlier, it would find leftLeg and rightLeg unset.
  LegRig() {
    engine::Object& root = h.create("rig");
    root.set_active(false);
    anim = &root.add_component<engine::Animator>();
    for (const char* s : {"idle", "WalkLeft", "WalkRight"}) anim->add_state({s, 1.0f, true, {}});
    rig = &root.add_component<Movement>();
    rig->leftLeg = &leg("leftLeg", -3.0f);
    rig->rightLeg = &leg("rightLeg", 3.0f);
    root.set_active(true);
    // These can be read only now: the activation just above is what fills them.
    left = rig->leftLegRB.get();
    right = rig->rightLegRB.get();
  }

  engine::Object& leg(const std::string& name, float x) {
    engine::Object& o = h.create(name);
    o.set_position({x, 0.0f});
    auto& rb = o.add_component<engine::Rigidbody>();
    // With no gravity the legs hang where they are put, so the velocities the tests read come from
    // the rig's pushes.
    rb.set_gravity_scale(0.0f);
    o.add_component<engine::BoxCollider>(Vec2{0.2f, 1.0f});
    return o;
  }
};

// The rig is a base class, so it is fully built and enabled before a test body starts.
class WalkingRig : public ::testing::Test, public LegRig {};

TEST_F(WalkingRig, TakesItsLegsAndAnimatorAtFirstEnable) {
  EXPECT_NE(left, nullptr);
  EXPECT_NE(right, nullptr);
  // The constructor never hands the animator to the rig, so this shows that the rig found it by
  // itself.
  EXPECT_EQ(rig->anim.get(), anim);
  h.frame();
  EXPECT_EQ(anim->current(), "idle");
}

TEST(WalkingRigSteps, EveryHeldFrameStartsAStepWhoseSecondLegFollowsLater) {
  struct Case {
    const char* key;
    const char* state;
    float sign;  // of the push
  };
  for (Case c : {Case{"Right", "WalkLeft", 1.0f}, Case{"Left", "WalkRight", -1.0f}}) {
    SCOPED_TRACE(c.key);
    // A new rig for each key, so that steps and speeds left from Right do not count under Left.
    LegRig r;
    // The names bind to LegRig's fields by position, so adding or reordering a field there means
    // changing this line too.
    auto& [h, left, right, rig, anim] = r;
    h.key(c.key, true);
    h.frame();
    EXPECT_EQ(anim->current(), c.state);
    EXPECT_EQ(rig->pending_steps(), 1u);
    // The first frame starts the step; the push is looked for in the velocities a frame later.
    h.frame();
    // A right step pushes the left leg first, a left step the right leg.
    engine::Rigidbody* first = c.sign > 0.0f ? left : right;
    engine::Rigidbody* second = c.sign > 0.0f ? right : left;
    EXPECT_GT(first->velocity().x * c.sign, 0.0f);
    EXPECT_FLOAT_EQ(second->velocity().x, 0.0f);
    // With the two frames above this makes ten held frames, about 0.17 s, and no step has ended
    // yet, so all ten are still pending.
    h.frame(8);
    EXPECT_EQ(rig->pending_steps(), 10u) << "held ten frames, ten steps overlap";
    h.key(c.key, false);
    h.frame();
    EXPECT_EQ(anim->current(), "idle");
    EXPECT_FLOAT_EQ(second->velocity().x, 0.0f) << "the second leg waits legWait";
    // Letting go cancels nothing: the waiting halves still run, and only then has the second leg
    // been pushed.
    h.run_for(0.6f);
    EXPECT_EQ(rig->pending_steps(), 0u);
    EXPECT_GT(second->velocity().x * c.sign, 0.0f);
  }
}

TEST_F(WalkingRig, SpaceHopsBothLegs) {
  h.key("Space", true);
  h.frame(2);
  EXPECT_GT(left->velocity().y, 0.0f);
  EXPECT_GT(right->velocity().y, 0.0f);
  // Both legs must get the same push, or one side of the walker would rise ahead of the other.
  EXPECT_NEAR(left->velocity().y, right->velocity().y, 1e-4);
}

}  // namespace
