// Game code that spawns, destroys, reparents or loads scenes from inside the engine's own
// walks: destroy hooks, scene teardown, unload callbacks, physics callbacks. Each case must
// leave no stale pointer behind (the sanitizer build turns one into a failure).
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/local_ads.h"
#include "tests/engine_physics/recorder.h"

using namespace engine;
using engine::testing::Harness;
using engine_test::Recorder;

namespace {

/// Runs a callback from its destroy hook.
class OnDestroy : public Component {
 public:
  explicit OnDestroy(std::function<void(Object&)> fn) : fn_(std::move(fn)) {}
  void on_destroy() override {
    if (fn_) fn_(object());
  }

 private:
  std::function<void(Object&)> fn_;
};

/// A falling body with a collider and a per-frame hook: every kind of registration.
Template live_body(const std::string& name) {
  Template t;
  t.name = name;
  t.build = [](Object& root) {
    root.add_component<Rigidbody>();
    root.add_component<BoxCollider>(Vec2{0.5f, 0.5f});
    root.add_component<Recorder>(nullptr, "r");
  };
  return t;
}

Object& ground(Harness& h) {
  Object& g = h.create("ground");
  g.set_position({0, -1});
  g.add_component<BoxCollider>(Vec2{20, 1});
  return g;
}

}  // namespace

// Objects that a destroy hook puts under the dying tree go with it: spawned there, created
// there, or moved there from elsewhere.
TEST(Reentrancy, ObjectsPutUnderADyingTreeByItsHooksGoWithIt) {
  enum class How { Spawn, CreateChild, Reparent };
  for (How how : {How::Spawn, How::CreateChild, How::Reparent}) {
    SCOPED_TRACE(static_cast<int>(how));
    Harness h(0.02f);
    ground(h);
    Ref<Object> added;
    Object& stray = spawn(live_body("stray"), Vec2{3, 2}, 0.0f);
    Object& dying = spawn(live_body("dying"), Vec2{0, 2}, 0.0f);
    dying.add_component<OnDestroy>([&](Object& self) {
      if (how == How::Spawn) {
        added = Ref<Object>(spawn(live_body("late"), Vec2{0, 3}, 0.0f, &self));
      } else if (how == How::CreateChild) {
        Object& c = self.create_child("late");
        c.add_component<BoxCollider>(Vec2{0.5f, 0.5f});
        c.add_component<Recorder>(nullptr, "late");
        added = Ref<Object>(c);
      } else {
        stray.set_parent(&self);
        added = Ref<Object>(stray);
      }
    });
    h.frame();
    destroy(dying);
    h.frame();
    EXPECT_FALSE(added);
    h.frame(30);  // steps and updates over what is left
    EXPECT_EQ(h.scene().find("late"), nullptr);
    EXPECT_EQ(h.scene().find("dying"), nullptr);
  }
}

TEST(Reentrancy, DestroyHooksThatDestroyParentsChildrenAndStrangers) {
  for (bool child_first : {true, false}) {
    SCOPED_TRACE(child_first);
    Harness h(0.02f);
    ground(h);
    Object& parent = spawn(live_body("parent"), Vec2{0, 2}, 0.0f);
    Object& child = spawn(live_body("child"), Vec2{0, 3}, 0.0f, &parent);
    Object& stranger = spawn(live_body("stranger"), Vec2{2, 2}, 0.0f);
    Ref<Object> p(parent), c(child), s(stranger);
    // The child's hook destroys its parent and a stranger; the parent's hook its child.
    child.add_component<OnDestroy>([&](Object& self) {
      destroy(self.parent());
      destroy(stranger);
    });
    parent.add_component<OnDestroy>([&](Object&) { destroy(c.get()); });
    h.frame();
    if (child_first) {
      destroy(child);
      destroy(parent);
    } else {
      destroy(parent);
      destroy(child);
    }
    h.frame();
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_FALSE(s);
    h.frame(10);
    EXPECT_EQ(h.scene().roots().size(), 1u);  // the ground
  }
}

// A destroy hook during a scene load that keeps another root, loads again, or spawns: every
// root of the old scene still goes, and the loop carries on over the new scene.
TEST(Reentrancy, HooksDuringASceneLoadKeepLoadOrSpawn) {
  Harness h(0.02f);
  int builds_of_2 = 0;
  h.runtime().register_scene(1, [](Scene& s) {
    Object& a = s.create_object("a");
    Object& keep = s.create_object("keep");
    s.create_object("b");
    keep.add_component<Recorder>(nullptr, "keep");
    a.add_component<OnDestroy>([](Object&) {
      if (Object* k = runtime().scene().find("keep")) dont_destroy_on_load(*k);
      load_scene(2);  // a load asked for while one is running
      spawn(live_body("orphan"));
    });
    a.add_component<Rigidbody>();
    a.add_component<BoxCollider>();
  });
  h.runtime().register_scene(2, [&](Scene& s) {
    ++builds_of_2;
    s.create_object("two");
  });
  h.runtime().load_scene(1);
  Ref<Object> b(h.scene().find("b"));
  ASSERT_TRUE(b);
  h.frame();
  h.runtime().load_scene(2);
  EXPECT_FALSE(b);
  EXPECT_EQ(h.runtime().scene_index(), 2);
  EXPECT_NE(h.scene().find("two"), nullptr);
  EXPECT_EQ(h.scene().find("orphan"), nullptr);
  EXPECT_NE(h.runtime().kept_scene().find("keep"), nullptr);
  h.frame(20);
  EXPECT_EQ(h.runtime().scene_index(), 2);
  EXPECT_EQ(builds_of_2, 2);  // the load asked for during the load runs after it
}

TEST(Reentrancy, UnloadCallbacksAndBuildersMayReachTheRuntime) {
  Harness h(0.02f);
  int found = -1;
  h.runtime().on_scene_unloaded([&] {
    found = static_cast<int>(find_objects_of_type<Recorder>().size());
    create_object("made while unloading");
  });
  h.runtime().register_scene(
      1, [](Scene& s) { s.create_object("one").add_component<Recorder>(nullptr, "one"); });
  h.runtime().register_scene(2, [](Scene& s) {
    s.create_object("two");
    load_scene(1);  // a builder asking for the next scene
  });
  h.runtime().load_scene(1);
  h.runtime().load_scene(2);
  EXPECT_EQ(found, 0);  // the old scene is gone by then
  h.frame(3);
  EXPECT_EQ(h.runtime().scene_index(), 1);
  EXPECT_NE(h.scene().find("one"), nullptr);
  EXPECT_NE(h.scene().find("made while unloading"), nullptr);  // made in the new scene
}

// Physics callbacks that tear the world apart under the event loop, including a scene load
// from a step run outside a frame.
TEST(Reentrancy, CollisionCallbacksThatDeactivateDestroyOrLoad) {
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    Harness h(0.02f);
    h.runtime().register_scene(7, [](Scene& s) { s.create_object("seven"); });
    Object& g = ground(h);
    // Overlapping the ground: the contact begins in the first step.
    Object& box = spawn(live_body("box"), Vec2{0, -0.3f}, 0.0f);
    Rigidbody* rb = box.get_component<Rigidbody>();
    HingeJointDef hinge_def;
    hinge_def.break_force = 1e-3f;  // breaks in the same step as the contact
    box.add_component<HingeJoint>(hinge_def);
    int calls = 0;
    box.get_component<Recorder>()->on_enter = [&](const Collision& c) {
      ++calls;
      if (mode == 0) c.object->set_active(false);
      if (mode == 1) box.set_active(false);
      if (mode == 2) {
        destroy(box);
        destroy(*c.object);
        rb->set_enabled(false);
      }
      if (mode == 3) h.runtime().load_scene(7);
      h.runtime().physics().step(0.02f);  // a nested step is refused
    };
    for (int i = 0; i < 10 && calls == 0; ++i) h.runtime().run_fixed_step();
    EXPECT_EQ(calls, 1);
    h.frame(10);
    if (mode == 3) {
      EXPECT_EQ(h.runtime().scene_index(), 7);
    } else if (mode == 0) {
      EXPECT_FALSE(g.active_self());
    }
  }
}

namespace {
/// Reaches another object and the log from its destructor.
class Grumpy : public Component {
 public:
  Grumpy(Ref<Object> other, int* calls) : other_(std::move(other)), calls_(calls) {}
  ~Grumpy() override {
    ++*calls_;
    if (Object* o = other_.get()) destroy(*o);
    log_info("grumpy gone");
  }

 private:
  Ref<Object> other_;
  int* calls_;
};
}  // namespace

// The runtime goes while joints wait, destroys are pending, kept objects and an ads panel
// exist and a handle outlives it: nothing is called back and the handle reads empty.
TEST(Reentrancy, RuntimeTeardownWithEverythingInFlight) {
  static Ref<Object> survivor;  // like a class-wide instance accessor
  int grumpy = 0;
  {
    Harness h(0.02f);
    h.add_camera();
    Object& g = ground(h);
    Object& a = spawn(live_body("a"), Vec2{0, 1}, 0.0f);
    Object& b = spawn(live_body("b"), Vec2{1, 1}, 0.0f);
    HingeJointDef hinge_def;
    hinge_def.connected_body = Ref<Rigidbody>(a.get_component<Rigidbody>());
    b.add_component<HingeJoint>(hinge_def);
    h.frame(3);
    a.add_component<FixedJoint>().connected_body = Ref<Rigidbody>(b.get_component<Rigidbody>());
    Object& kept = spawn(live_body("kept"), Vec2{-2, 1}, 0.0f, &a);
    dont_destroy_on_load(kept);
    survivor = Ref<Object>(kept);
    kept.add_component<Grumpy>(Ref<Object>(g), &grumpy);
    destroy(b);  // waits for a frame end that never comes
    h.runtime().physics().ignore_collision(*a.get_component<Collider>(),
                                           *g.get_component<Collider>());
    auto ads = std::make_unique<LocalAds>(h.runtime());
    LocalAds* local = ads.get();
    h.runtime().set_ads(std::move(ads));
    local->initialise();
    bool called = false;
    local->show([&](bool) { called = true; });
    ASSERT_TRUE(local->showing());
    EXPECT_FALSE(called);
  }
  EXPECT_FALSE(survivor);
  EXPECT_EQ(grumpy, 1);
}
