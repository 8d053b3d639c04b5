/*
 * Feeds input to an engine harness, steps it with frame(), then checks what time, input, cameras,
 * pointer events and random numbers report. Fed keys, touches and pointer moves are read only
 * after the next frame, so the order in the input tests is feed, step, assert. Recorder components
 * count updates and fixed steps, or write callbacks as "name:event" entries to a journal shared by
 * the objects of a test. One touch test drives an Input by hand through begin_frame, and the
 * random number test uses no engine at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "tests/engine_physics/recorder.h"

using namespace engine;
using engine::testing::Harness;
using engine_test::filtered;
using engine_test::Journal;
using engine_test::Recorder;

struct ScaleCase {
  float scale;
  int frames;
  int steps;
};

class TimeScale : public ::testing::TestWithParam<ScaleCase> {};

// Only game time is scaled: real time and the number of updates follow the frames even at scale 0.
// At scale 0.3, 60 frames give 0.3 s of game time, which is 15 steps; at 2.0, 30 frames give 1 s
// and so 50 steps.
TEST_P(TimeScale, StepsFollowTheScaledTime) {
  const ScaleCase& c = GetParam();
  Harness h(1.0f / 60.0f);
  auto& r = h.create("r").add_component<Recorder>(nullptr, "r");
  h.runtime().time().set_time_scale(c.scale);
  h.frame(c.frames);
  EXPECT_EQ(r.fixed_steps, c.steps);
  EXPECT_NEAR(h.runtime().time().time(), c.frames / 60.0f * c.scale, 1e-4f);
  EXPECT_NEAR(h.runtime().time().real_time(), c.frames / 60.0f, 1e-4f);
  EXPECT_EQ(r.updates, c.frames);
}

// 60 frames of 1/60 s: 50 steps of 0.02 s at full speed, none when stopped.
INSTANTIATE_TEST_SUITE_P(Time, TimeScale,
                         ::testing::Values(ScaleCase{1.0f, 60, 50}, ScaleCase{0.0f, 60, 0},
                                           ScaleCase{0.3f, 60, 15}, ScaleCase{2.0f, 30, 50}));

// A frame of 1/30 s (0.0333 s) holds one step of 0.02 s and leaves 0.0133 s over, so a step that
// saw the frame's own delta or time would give a different number here.
TEST(Time, DeltaInsideAStepIsTheStepLength) {
  Harness h(1.0f / 30.0f);
  auto& r = h.create("r").add_component<Recorder>(nullptr, "r");
  // No valid reading is negative, so a callback that never ran fails the checks below.
  float in_step = -1, in_update = -1, step_time = -1;
  r.on_fixed = [&] {
    in_step = engine::time().delta_time();
    step_time = engine::time().time();
  };
  r.on_update = [&] { in_update = engine::time().delta_time(); };
  h.frame();
  EXPECT_FLOAT_EQ(in_step, 0.02f);
  EXPECT_FLOAT_EQ(in_update, 1.0f / 30.0f);
  EXPECT_FLOAT_EQ(step_time, 0.02f);  // game time of the step, not of the frame
}

// Ten seconds would need 500 steps of 0.02 s; the cap keeps one slow frame from costing that much
// work.
TEST(Time, HugeFrameRunsABoundedNumberOfSteps) {
  Harness h(10.0f);
  auto& r = h.create("r").add_component<Recorder>(nullptr, "r");
  h.frame();
  EXPECT_EQ(r.fixed_steps, h.runtime().time().max_steps_per_frame);
  // Time cannot run backwards: a negative scale is held at zero.
  h.runtime().time().set_time_scale(-3.0f);
  EXPECT_EQ(h.runtime().time().time_scale(), 0.0f);
}

TEST(Input, KeysAxisAndWheel) {
  Harness h(0.1f);
  Input& in = h.runtime().input();
  h.key("Right", true);
  h.wheel(2.0f);
  h.frame();
  EXPECT_TRUE(in.key("Right"));
  EXPECT_TRUE(in.key_down("Right"));
  EXPECT_EQ(in.axis_horizontal_raw(), 1.0f);
  // The smoothed axis moves 3 units a second towards the raw value: 0.1 s gives 0.3 here and 0.6
  // after the second frame.
  EXPECT_NEAR(in.axis_horizontal(), 0.3f, 1e-5f);
  EXPECT_EQ(in.scroll_wheel(), 2.0f);
  // The key is still held, but key_down and the wheel describe a single frame and are cleared by
  // the next one.
  h.frame();
  EXPECT_FALSE(in.key_down("Right"));
  EXPECT_NEAR(in.axis_horizontal(), 0.6f, 1e-5f);
  EXPECT_EQ(in.scroll_wheel(), 0.0f);
  // Reversal snaps through zero first.
  h.key("Right", false);
  h.key("A", true);
  h.frame();
  EXPECT_TRUE(in.key_up("Right"));
  EXPECT_EQ(in.axis_horizontal_raw(), -1.0f);
  // Without the snap the axis would only have come down from 0.6 to 0.3.
  EXPECT_NEAR(in.axis_horizontal(), -0.3f, 1e-5f);
}

TEST(Input, MouseCountsAsOneTouchWithMovementSinceLastFrame) {
  Harness h;
  Input& in = h.runtime().input();
  h.pointer_to({100, 100});
  h.frame();
  // A hovering mouse is no touch; it becomes one only while the button is down.
  EXPECT_EQ(in.touch_count(), 0);
  h.press();
  h.frame();
  ASSERT_EQ(in.touch_count(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.pointer_down());
  h.pointer_to({110, 95});
  h.frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(0).delta, (Vec2{10, -5}));
  EXPECT_TRUE(in.pointer_held());
  EXPECT_FALSE(in.pointer_down());
  h.frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  h.release();
  // The released touch stays listed for one frame so that its end can be seen, and is gone after
  // the next.
  h.frame();
  EXPECT_TRUE(in.pointer_up());
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  h.frame();
  EXPECT_EQ(in.touch_count(), 0);
  EXPECT_EQ(in.touch(5).id, 0);  // out of range gives a default touch
}

TEST(Input, RealTouchesReportPhasesAndDrivePointer) {
  Harness h;
  Input& in = h.runtime().input();
  h.touch(3, TouchPhase::Began, {50, 60});
  h.frame();
  ASSERT_EQ(in.touch_count(), 1);
  // touch() takes a position in the list, not a finger id: finger 3 is found at 0.
  EXPECT_EQ(in.touch(0).id, 3);
  EXPECT_TRUE(in.pointer_down());
  EXPECT_EQ(in.pointer_position(), (Vec2{50, 60}));
  h.touch(3, TouchPhase::Moved, {70, 60});
  h.frame();
  EXPECT_EQ(in.touch(0).delta, (Vec2{20, 0}));
  h.touch(3, TouchPhase::Ended, {70, 60});
  h.frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  h.frame();
  EXPECT_EQ(in.touch_count(), 0);
}

TEST(Input, ManyTouchesKeepTheirOwnIdsAndAnEndedIdCanBeginAgain) {
  Input in;
  constexpr int kFingers = 64;
  // Ids are spaced by 7 so that an id can't pass for a list position.
  for (int id = 0; id < kFingers; ++id) in.feed_touch(id * 7, TouchPhase::Began, {1.0f * id, 0});
  in.begin_frame(0.016f);
  ASSERT_EQ(in.touch_count(), kFingers);
  for (int id = 0; id < kFingers; ++id)
    in.feed_touch(id * 7, TouchPhase::Moved, {1.0f * id, 1.0f * id});
  in.feed_touch(14, TouchPhase::Ended, {2, 2});
  in.feed_touch(14, TouchPhase::Began, {9, 9});  // the same finger id down again
  in.begin_frame(0.016f);
  // Finger 14 ended and began within one frame and both must be seen, so it has two entries: 64 +
  // 1.
  ASSERT_EQ(in.touch_count(), kFingers + 1);
  int began = 0, ended = 0;
  for (int i = 0; i < in.touch_count(); ++i) {
    Touch t = in.touch(i);
    if (t.id == 14) {
      (t.phase == TouchPhase::Ended ? ended : began)++;
      continue;
    }
    // Finger 0 was fed a move to the place where it already was, so it counts as stationary. The
    // others moved up by their own number: finger 21 went from (3, 0) to (3, 3), and 21 / 7 = 3.
    EXPECT_EQ(t.phase, t.id == 0 ? TouchPhase::Stationary : TouchPhase::Moved);
    EXPECT_EQ(t.delta, (Vec2{0, t.id / 7.0f}));
  }
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  in.feed_touch(14, TouchPhase::Moved, {10, 9});
  in.begin_frame(0.016f);
  ASSERT_EQ(in.touch_count(), kFingers);
  for (int i = 0; i < in.touch_count(); ++i) {
    if (in.touch(i).id == 14) {
      // Measured from the new touch at (9, 9); from the ended one at (2, 2) it would be (8, 7).
      EXPECT_EQ(in.touch(i).delta, (Vec2{1, 0}));
    }
  }
}

TEST(Camera, ScreenAndWorldRoundTrip) {
  Harness h;
  h.runtime().screen_width = 1000;
  h.runtime().screen_height = 500;
  Camera& cam = h.add_camera({2, 1}, 5.0f);
  EXPECT_EQ(Camera::main(), &cam);
  EXPECT_EQ(cam.screen_to_world({500, 250}), (Vec2{2, 1}));
  // Top-left pixel: half height 5 up, half width 10 left.
  Vec2 tl = cam.screen_to_world({0, 0});
  EXPECT_FLOAT_EQ(tl.x, -8.0f);
  EXPECT_FLOAT_EQ(tl.y, 6.0f);
  // Ten world units over 500 pixels make 50 pixels a unit and screen y runs down, so this point
  // lies at pixel (600, 350).
  Vec2 back = cam.world_to_screen({4, -1});
  Vec2 again = cam.screen_to_world(back);
  EXPECT_NEAR(again.x, 4.0f, 1e-4f);
  EXPECT_NEAR(again.y, -1.0f, 1e-4f);
  Bounds v = cam.view_bounds();
  EXPECT_FLOAT_EQ(v.max.y - v.min.y, 10.0f);
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
}

namespace {
struct Pointer : ::testing::Test {
  Harness h;
  Journal j;
  Pointer() { h.add_camera({0, 0}, 5.0f); }
  // The collider lets a press find the object; the recorder signs its journal entries with the
  // same name.
  Object& box(const std::string& name, Vec2 at) {
    Object& o = h.create(name);
    o.set_position(at);
    o.add_component<BoxCollider>(Vec2{1, 1});
    o.add_component<Recorder>(&j, name);
    return o;
  }
};
}  // namespace

// The frame of the press gives only the down and the frame of the release only the up. The two
// held frames between them give the drags, moving or not, and the last frame adds nothing.
TEST_F(Pointer, PressDragsEveryHeldFrameThenReleasesToTheSameObject) {
  box("a", {0, 0});
  box("b", {3, 0});
  h.pointer_to_world({0.1f, 0.1f});
  h.press();
  h.frame();
  h.frame();  // held, not moving
  h.pointer_to_world({3, 0});
  h.frame();  // held over another object: still drags the first
  h.release();
  h.frame();
  h.frame();
  std::vector<std::string> expect{"a:down", "a:drag", "a:drag", "a:up"};
  std::vector<std::string> got;
  for (const auto& e : j)
    if (e.ends_with(":down") || e.ends_with(":drag") || e.ends_with(":up")) got.push_back(e);
  EXPECT_EQ(got, expect);
}

TEST_F(Pointer, PressOnEmptySpaceOrDestroyedTargetDoesNothing) {
  Object& a = box("a", {0, 0});
  h.pointer_to_world({4, 4});
  h.press();
  h.frame();
  h.release();
  h.frame();
  EXPECT_TRUE(filtered(j, "a:d").empty());
  h.pointer_to_world({0, 0});
  h.press();
  h.frame();
  // Destroyed while still pressed, so the release below has no object left to report to.
  destroy(a);
  h.frame();  // drag goes nowhere: the target is leaving
  h.release();
  h.frame();
  auto* none = h.scene().find("a");
  EXPECT_EQ(none, nullptr);
  int downs = 0, ups = 0;
  for (const auto& e : j) {
    downs += e == "a:down";
    ups += e == "a:up";
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
}

// The body has no collider of its own: the press hits the part and is reported to both objects.
TEST_F(Pointer, ChildColliderPressReachesTheBodyObjectToo) {
  Object& body = h.create("body");
  body.add_component<Rigidbody>(RigidbodyDef{BodyType::Kinematic});
  body.add_component<Recorder>(&j, "body");
  Object& part = h.create("part", &body);
  part.add_component<BoxCollider>(Vec2{1, 1});
  part.add_component<Recorder>(&j, "part");
  h.pointer_to_world({0, 0});
  h.press();
  h.frame();
  EXPECT_EQ(filtered(j, "part:down").size(), 1u);
  EXPECT_EQ(filtered(j, "body:down").size(), 1u);
}

TEST_F(Pointer, TopmostIsTheHigherSpriteOrder) {
  Object& low = box("low", {0, 0});
  Object& high = box("high", {0, 0});
  low.add_component<Sprite>().order = 5;
  high.add_component<Sprite>().order = 1;
  EXPECT_EQ(&h.runtime().collider_under({0, 0})->object(), &low);
  // Creation order stays the same while the result flips, so the sprite order alone decides.
  low.get_component<Sprite>()->order = 0;
  EXPECT_EQ(&h.runtime().collider_under({0, 0})->object(), &high);
}

TEST(Random, RangesAndDeterminism) {
  Random a(42), b(42);
  bool saw_low = false, saw_high = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.range(0, 3);
    EXPECT_EQ(v, b.range(0, 3));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = a.range(2.0f, -1.0f);
    // Drawn only to keep b in step with a; without it the next integers would differ.
    b.range(2.0f, -1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 2.0f);
    saw_low |= v == 0;
    saw_high |= v == 2;
  }
  EXPECT_TRUE(saw_low && saw_high);
  EXPECT_EQ(a.range(5, 5), 5);
  // An empty or reversed integer range gives its first argument, while the reversed float range
  // above still spans both bounds.
  EXPECT_EQ(a.range(5, 1), 5);
  EXPECT_EQ(a.index(0), -1);
  std::vector<int> empty;
  EXPECT_EQ(a.pick(empty), nullptr);
  std::vector<int> one{7};
  EXPECT_EQ(*a.pick(one), 7);
  EXPECT_EQ(a.range(3.0f, 3.0f), 3.0f);
  // The width of this range, 2^32 - 1, does not fit in a 32-bit int, so it must not be computed in
  // one.
  EXPECT_EQ(a.range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
}
