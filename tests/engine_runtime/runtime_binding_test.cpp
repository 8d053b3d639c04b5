// Objects belong to their own runtime; hooks are found from the class; starts come first.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/random.h"
#include "tests/engine_physics/recorder.h"

using namespace engine;
using engine::testing::Harness;
using engine_test::filtered;
using engine_test::Journal;
using engine_test::Recorder;

namespace {

// Reads the free functions from inside its hooks: they must answer for its own runtime.
class Probe : public Component {
 public:
  // Null until the hook runs, so a hook that never fired fails the checks just as one that ran
  // under the wrong runtime does.
  Runtime* awoken_in = nullptr;
  Runtime* enabled_in = nullptr;
  void awake() override { awoken_in = &runtime(); }
  void on_enable() override { enabled_in = &runtime(); }
  int updates = 0;
  float seen_time = -1.0f;
  float first_random = -1.0f;
  void update() override {
    ++updates;
    seen_time = engine::time().time();
    // The negative start value means "nothing drawn yet". Draws lie between 0 and 1000, so only
    // the first update draws and later ones keep its number.
    if (first_random < 0.0f) first_random = engine::random().range(0.0f, 1000.0f);
    // Updates 1 and 2 leave the object alive; the third asks for its end from inside the hook.
    if (updates == 3) destroy(object());
  }
};

// A body with a 1 by 1 box, left where it was created. Its y drops below 0 only if its own physics
// world steps.
Object& faller(Harness& h) {
  Object& o = h.create("faller");
  o.add_component<Rigidbody>();
  o.add_component<BoxCollider>(Vec2{1, 1});
  return o;
}

}  // namespace

TEST(Runtimes, TwoHarnessesStepIndependently) {
  // The seeds differ so that a draw from the wrong generator gives the wrong number.
  Harness a(0.02f, 7);
  Harness b(0.02f, 99);  // made last: outside a frame it is the default one
  Object& fa = faller(a);
  Object& fb = faller(b);
  // Held by Ref because the probes destroy their own objects: the Ref then tests false.
  Ref<Object> pa(a.create("probe"));
  Ref<Object> pb(b.create("probe"));
  Probe& probe_a = pa->add_component<Probe>();
  Probe& probe_b = pb->add_component<Probe>();
  EXPECT_EQ(pa->scene(), &a.scene());
  // Built outside a frame while b is the default: a's hooks still reach a.
  EXPECT_EQ(probe_a.awoken_in, &a.runtime());
  // Switching off and on runs on_enable from a plain setter, outside a frame and with b still the
  // default.
  probe_a.set_enabled(false);
  probe_a.set_enabled(true);
  EXPECT_EQ(probe_a.enabled_in, &a.runtime());
  EXPECT_EQ(probe_b.awoken_in, &b.runtime());

  // Only a steps here, so b's update count, clock and body must stay as they were built.
  a.frame(2);
  EXPECT_EQ(probe_a.updates, 2);
  EXPECT_EQ(probe_b.updates, 0);
  EXPECT_FLOAT_EQ(probe_a.seen_time, a.runtime().time().time());
  EXPECT_FLOAT_EQ(b.runtime().time().time(), 0.0f);
  EXPECT_LT(fa.position().y, 0.0f);
  EXPECT_FLOAT_EQ(fb.position().y, 0.0f);

  // Same seeds give the same draws: each probe drew from its own runtime's generator.
  Random seven(7);
  EXPECT_FLOAT_EQ(probe_a.first_random, seven.range(0.0f, 1000.0f));
  b.frame();
  Random ninety_nine(99);
  EXPECT_FLOAT_EQ(probe_b.first_random, ninety_nine.range(0.0f, 1000.0f));
  // Still two steps of 0.02 after b's frame: stepping b must not move a's clock.
  EXPECT_FLOAT_EQ(a.runtime().time().time(), 0.04f);

  // A destroy asked for inside a's frame lands in a, not in the default runtime.
  a.frame();
  EXPECT_FALSE(pa);
  EXPECT_TRUE(pb);
  // b has had one frame, so two more bring its probe to the third update and its destroy.
  b.frame(2);
  EXPECT_FALSE(pb);
}

TEST(Runtimes, ObjectsBuiltOutsideAFrameJoinTheirOwnWorld) {
  Harness a;
  Harness b;
  Object& f = faller(a);
  // The ray starts at y 5 and points down at the box around the origin. No frame has run, so the
  // collider must be in the world as soon as it is added.
  EXPECT_EQ(a.runtime().physics().raycast({0, 5}, {0, -1}).object, &f);
  EXPECT_FALSE(b.runtime().physics().raycast({0, 5}, {0, -1}));
}

namespace {

class Base : public Component {
 public:
  int base_steps = 0;
  void fixed_update() override { ++base_steps; }
};
// Each fixed step must raise both counters by one: the parent's through the explicit call, its own
// after it.
class CallsBase : public Base {
 public:
  int steps = 0;
  void fixed_update() override {
    Base::fixed_update();
    ++steps;
  }
};
// Calls the engine's own empty hook: must keep ticking too.
class CallsComponent : public Component {
 public:
  int steps = 0;
  void fixed_update() override {
    Component::fixed_update();
    ++steps;
  }
};
class OnlyUpdate : public Component {
 public:
  void update() override {}
};

}  // namespace

TEST(Hooks, SubclassCallingItsParentsHookKeepsTicking) {
  Harness h(0.02f);
  Object& o = h.create("o");
  auto& derived = o.add_component<CallsBase>();
  auto& direct = o.add_component<CallsComponent>();
  h.frame(5);
  EXPECT_EQ(derived.steps, 5);
  EXPECT_EQ(derived.base_steps, 5);
  EXPECT_EQ(direct.steps, 5);
}

TEST(Hooks, OverridesAreFoundFromTheClass) {
  // Checked while compiling, so a wrong answer stops the build instead of failing a test.
  static_assert(overrides_fixed_update_v<CallsBase>);
  static_assert(overrides_fixed_update_v<Base>);
  static_assert(!overrides_update_v<Base>);
  static_assert(overrides_update_v<OnlyUpdate> && !overrides_late_update_v<OnlyUpdate>);
  static_assert(!takes_pointer_events_v<Base>);
  static_assert(takes_pointer_events_v<Recorder>);
  Harness h;
  Journal j;
  Object& o = h.create("o");
  // The whole mask is compared, so a hook wrongly reported beside the right one fails too.
  EXPECT_EQ(o.add_component<Base>().tick_hooks(), unsigned{Component::kFixedUpdateHook});
  EXPECT_EQ(o.add_component<OnlyUpdate>().tick_hooks(), unsigned{Component::kUpdateHook});
  EXPECT_EQ(o.add_component<Recorder>(&j, "r").tick_hooks(), unsigned{Component::kAllHooks});
}

TEST(Hooks, PressOnTheFirstFrameAfterALoadReachesAStartedComponent) {
  Harness h;
  Journal j;
  h.runtime().register_scene(1, [&j](Scene& s) {
    Object& cam = s.create_object("Main Camera");
    cam.tag = "MainCamera";
    cam.add_component<Camera>().orthographic_size = 5.0f;
    Object& box = s.create_object("box");
    box.add_component<BoxCollider>(Vec2{2, 2});
    box.add_component<Recorder>(&j, "box");
  });
  // The press is queued before any frame has run on the new scene, so start and down both fall
  // into the single frame below.
  h.runtime().load_scene(1);
  h.pointer_to_world({0, 0});
  h.press();
  h.frame();
  auto got = filtered(j, "box:");
  auto start = std::find(got.begin(), got.end(), "box:start");
  auto down = std::find(got.begin(), got.end(), "box:down");
  // With no "box:down" entry, down would be end() and start < down would still hold, so both are
  // required first.
  ASSERT_NE(start, got.end());
  ASSERT_NE(down, got.end());
  EXPECT_LT(start, down);
}

namespace {
class Only : public Component {};
SingleInstance<Only> only;
}  // namespace

TEST(Instance, FoundByTypeInTheCallersRuntimeAndForgottenWithItsScene) {
  Harness a;
  a.runtime().register_scene(1, [](Scene& s) { s.create_object("o").add_component<Only>(); });
  a.runtime().register_scene(2, [](Scene&) {});
  a.runtime().load_scene(1);
  Only* first = only.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(only.get(), first);
  {
    Harness b;  // the caller's runtime now: it has none
    // The Only in a's scene still exists, but a lookup must not reach across to it.
    EXPECT_EQ(only.get(), nullptr);
    Only& other = b.create("o").add_component<Only>();
    EXPECT_EQ(only.get(), &other);
  }
  // b ended with the block, so the lookup answers for a again and finds the same object as before.
  EXPECT_EQ(only.get(), first);
  a.runtime().load_scene(2);
  // Scene 2 has no Only, so the pointer found earlier must not be handed out again.
  EXPECT_EQ(only.get(), nullptr);
  a.runtime().load_scene(1);
  // Compared with null only: the rebuilt component may or may not get the old address.
  EXPECT_NE(only.get(), nullptr);
}
