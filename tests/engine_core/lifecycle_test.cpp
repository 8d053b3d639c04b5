/*
 * These tests drive a scene through a Harness and check when component hooks run, when destroyed
 * objects really go and what a scene load keeps. Most attach a Recorder, which writes lines such
 * as "a:awake" to a shared Journal or runs a test's own on_update inside the frame. The journal's
 * order is then compared with the expected one. Destruction is in two stages: destroy() marks the
 * target, and refs to it turn empty only once the frame has ended. Tests therefore call h.frame()
 * before they check that something is gone.
 */
#include <gtest/gtest.h>

#include "tests/engine_physics/recorder.h"

using namespace engine;
using engine::testing::Harness;
using engine_test::filtered;
using engine_test::Journal;
using engine_test::Recorder;

TEST(Lifecycle, HooksRunInOrderAroundTheFirstFrame) {
  Harness h(0.02f);
  Journal j;
  Object& o = h.create("a");
  o.add_component<Recorder>(&j, "a");
  // The object is already active, so both hooks run inside add_component, before any frame.
  EXPECT_EQ(j, (Journal{"a:awake", "a:enable"}));
  h.frame();
  // 0.02 s frame: one physics step, and start comes before it.
  EXPECT_EQ(j, (Journal{"a:awake", "a:enable", "a:start", "a:fixed", "a:update", "a:late"}));
}

TEST(Lifecycle, DestroyedObjectRefReadsEmptyOnlyAfterTheFrame) {
  Harness h;
  Journal j;
  Object& victim = h.create("victim");
  victim.add_component<Recorder>(&j, "v");
  Ref<Object> ref(victim);
  Ref<Recorder> comp(victim.get_component<Recorder>());
  bool seen_alive_in_frame = false;
  Object& killer = h.create("killer");
  auto& k = killer.add_component<Recorder>(nullptr, "k");
  k.on_update = [&] {
    // The victim is destroyed on the first update only; afterwards the ref is empty and must not
    // be dereferenced.
    if (!ref) return;
    destroy(*ref);
    // Still there for the rest of the frame, but already on its way out.
    seen_alive_in_frame = ref && ref->is_destroying() && comp && comp->is_destroying();
  };
  h.frame();
  EXPECT_TRUE(seen_alive_in_frame);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  auto tail = filtered(j, "v:");
  ASSERT_GE(tail.size(), 2u);
  // A destroyed component is disabled first, so disable can undo what enable did before destroy
  // runs.
  EXPECT_EQ(tail[tail.size() - 2], "v:disable");
  EXPECT_EQ(tail.back(), "v:destroy");
  EXPECT_EQ(h.scene().find("victim"), nullptr);
}

TEST(Lifecycle, DestroyTwiceAndEmptyRefsAreHarmless) {
  Harness h;
  Object& o = h.create("o");
  destroy(o);
  destroy(o);
  destroy(static_cast<Object*>(nullptr));
  destroy(static_cast<Component*>(nullptr));
  h.frame();
  Ref<Object> empty;
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_FALSE(empty);
  EXPECT_TRUE(h.scene().roots().empty());
}

TEST(Lifecycle, SpawnedDuringUpdateStartsBeforeItsFirstUpdate) {
  Harness h;
  Journal j;
  Object& spawner = h.create("spawner");
  auto& s = spawner.add_component<Recorder>(nullptr, "s");
  bool spawned = false;
  s.on_update = [&] {
    if (spawned) return;
    spawned = true;
    Template t{"child", [&](Object& root) { root.add_component<Recorder>(&j, "c"); }, Vec2{1, 2},
               30.0f};
    Object& copy = spawn(t);
    EXPECT_EQ(copy.position(), (Vec2{1, 2}));
  };
  // The second frame makes sure the child gets updates even if the first one no longer reaches an
  // object spawned during it.
  h.frame(2);
  auto c = filtered(j, "c:");
  ASSERT_GE(c.size(), 4u);
  EXPECT_EQ(c[0], "c:awake");
  EXPECT_EQ(c[1], "c:enable");
  EXPECT_EQ(c[2], "c:start");
  EXPECT_TRUE(c[3] == "c:update" || c[3] == "c:fixed") << c[3];
}

// Objects are added to and marked in the root list while the updates are still running. That works
// because new objects do not disturb the loop and marked ones stay in place until the frame ends.
TEST(Lifecycle, SpawningAndDestroyingWhileIteratingIsSafe) {
  Harness h;
  std::vector<Ref<Object>> made;
  for (int i = 0; i < 20; ++i) {
    Object& o = h.create("o" + std::to_string(i));
    auto& r = o.add_component<Recorder>(nullptr, "r");
    r.on_update = [&h, &made, &o] {
      // Every object spawns one and destroys a neighbour.
      made.emplace_back(h.create("extra"));
      if (Object* first = h.scene().roots().front().get(); first != &o) destroy(*first);
    };
  }
  h.frame(3);
  EXPECT_FALSE(made.empty());
  for (const auto& r : h.scene().roots()) EXPECT_FALSE(r->is_destroying());
}

TEST(Lifecycle, DeactivationDisablesAndReactivationEnablesWithoutNewStart) {
  Harness h;
  Journal j;
  Object& parent = h.create("p");
  Object& child = h.create("c", &parent);
  child.add_component<Recorder>(&j, "c");
  h.frame();
  j.clear();
  parent.set_active(false);
  EXPECT_FALSE(child.active_in_hierarchy());
  h.frame();
  parent.set_active(true);
  h.frame();
  // Whether a frame contains a physics step depends on the time built up so far, so those lines
  // are dropped to keep the comparison exact.
  std::erase(j, "c:fixed");
  EXPECT_EQ(j, (Journal{"c:disable", "c:enable", "c:update", "c:late"}));
}

TEST(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
  Harness h;
  Journal j;
  Object& o = h.create("o");
  // Deactivation has to come before the component is added; otherwise awake would already have run
  // on the active object.
  o.set_active(false);
  o.add_component<Recorder>(&j, "o");
  h.frame();
  EXPECT_TRUE(j.empty());
  o.set_active(true);
  EXPECT_EQ(j, (Journal{"o:awake", "o:enable"}));
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  Harness h;
  Journal j;
  Object& o = h.create("o");
  auto& r = o.add_component<Recorder>(&j, "r");
  Ref<Recorder> ref(r);
  destroy(r);
  EXPECT_EQ(o.get_component<Recorder>(), nullptr);  // reads as gone at once
  // The two ways of looking differ within the frame: a lookup on the object already skips the
  // component, while a ref still reaches it until the frame ends.
  EXPECT_TRUE(ref);
  h.frame();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(o.components().empty());
  EXPECT_EQ(filtered(j, "r:").back(), "r:destroy");
}

TEST(Lifecycle, SceneLoadKeepsObjectsMarkedToSurvive) {
  Harness h;
  int unloads = 0;
  h.runtime().on_scene_unloaded([&] { ++unloads; });
  h.runtime().register_scene(1, [](Scene& s) {
    Object& a = s.create_object("one");
    s.create_object("child", &a);
  });
  h.runtime().register_scene(2, [](Scene& s) { s.create_object("two"); });
  h.runtime().load_scene(1);
  ASSERT_NE(h.scene().find("child"), nullptr);
  Object& keeper = h.create("keeper");
  dont_destroy_on_load(keeper);
  Ref<Object> one(h.scene().find("one"));
  Ref<Object> kept(keeper);

  Object& loader = h.create("loader");
  auto& r = loader.add_component<Recorder>(nullptr, "l");
  // The load is asked for from inside an update, while objects of scene 1 are still running. The
  // loader is not marked to survive, so it goes with its scene and cannot ask again.
  r.on_update = [&] { load_scene(2); };
  h.frame();
  EXPECT_EQ(h.runtime().scene_index(), 2);
  EXPECT_NE(h.scene().find("two"), nullptr);
  EXPECT_FALSE(one);
  EXPECT_TRUE(kept);
  // Both loads count: the first replaces the scene the harness began with, the second replaces
  // scene 1.
  EXPECT_EQ(unloads, 2);
  EXPECT_EQ(find_objects_of_type<Recorder>().size(), 0u);
  bool found_keeper = false;
  for_each_object([&](Object& o) { found_keeper |= o.name == "keeper"; });
  EXPECT_TRUE(found_keeper);
}

TEST(Lifecycle, SceneBuilderObjectsAwakeAfterTheWholeSceneExists) {
  Harness h;
  Journal j;
  bool saw_other = false;
  struct Finder : Component {
    bool* saw;
    explicit Finder(bool* s) : saw(s) {}
    // The object looked for is created after this component is added. It can be found only if
    // awake waits for the builder to return, unlike add_component outside a builder, where awake
    // runs at once.
    void awake() override { *saw = engine::runtime().scene().find("later") != nullptr; }
  };
  h.runtime().register_scene(3, [&](Scene& s) {
    s.create_object("first").add_component<Finder>(&saw_other);
    s.create_object("later");
  });
  h.runtime().load_scene(3);
  EXPECT_TRUE(saw_other);
}

TEST(Lifecycle, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
  Harness h;
  h.create("a").add_component<Recorder>(nullptr, "a");
  Object& b = h.create("b");
  b.add_component<Recorder>(nullptr, "b");
  b.set_active(false);
  EXPECT_EQ(find_objects_of_type<Recorder>().size(), 1u);
  EXPECT_EQ(find_objects_of_type<Recorder>(true).size(), 2u);
}

TEST(Lifecycle, LogLinesReachTheHarness) {
  Harness h;
  log_info("impulse :", 1.5);
  log_warning("careful");
  log_error("bad ", 3);
  // The arguments are joined with nothing between them, so "impulse :" and 1.5 become "impulse
  // :1.5".
  EXPECT_TRUE(h.logged("impulse :1.5"));
  EXPECT_EQ(h.log_count("bad 3"), 1);
  ASSERT_EQ(h.log_lines().size(), 3u);
  EXPECT_EQ(h.log_lines()[1].level, LogLevel::Warning);
}

TEST(Lifecycle, ARefToADestroyedTargetStaysEmptyWhenItsSlotServesANewOne) {
  Harness h;
  Journal j;
  Object& a = h.create("a");
  Ref<Object> old(a);
  Ref<Component> old_comp(a.add_component<Recorder>(&j, "a"));
  destroy(a);
  h.frame();
  EXPECT_FALSE(old);
  EXPECT_FALSE(old_comp);
  // A ref whose target has died reads as empty but still remembers that it was set, which tells it
  // apart from one that never had a target or was reset.
  EXPECT_TRUE(old.was_set());
  // New targets take the freed slots; the old handles must not see them.
  std::vector<Ref<Object>> fresh;
  // Many new objects are made so that the freed slot gets used again. An old ref that compared
  // only the slot would then wake up pointing at a stranger.
  for (int i = 0; i < 64; ++i) fresh.emplace_back(h.create("n"));
  EXPECT_FALSE(old);
  EXPECT_FALSE(old_comp);
  for (const auto& r : fresh) EXPECT_TRUE(r);
  // Resetting one ref clears that handle alone; the copy and the object are untouched.
  Ref<Object> copy = fresh.front();
  fresh.front().reset();
  EXPECT_FALSE(fresh.front().was_set());
  EXPECT_TRUE(copy);
}
