#pragma once
// Engine internals of the runtime: services, scenes, the behaviour list and deferred work.
// Only engine sources include this.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace engine {

class Camera;

struct Runtime::Impl {
  // Physics first: it must outlive every scene (colliders release fixtures on destroy).
  Time time;
  Input input;
  Physics physics;
  Log log;
  Random random;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<Store> store;
  std::unique_ptr<Ads> ads;
  ui::Overlay overlay;

  std::unique_ptr<Scene> scene;
  std::unique_ptr<Scene> kept;
  std::map<int, SceneBuilder> builders;
  int pending_load = -1;
  bool has_pending_load = false;
  bool loading = false;  // a scene is being torn down or built
  std::vector<std::function<void()>> unload_callbacks;

  // Every awoken component in attach order; holes are nullptr until the end-of-frame compaction.
  std::vector<Component*> behaviours;
  std::size_t behaviour_holes = 0;
  // The same, less those found not to override fixed_update: the step walks only these.
  std::vector<Component*> steppers;
  std::size_t stepper_holes = 0;
  // Enabled components whose start has not run yet.
  std::vector<Ref<Component>> start_queue;
  // Deferred destroys of this frame, in call order.
  struct Doomed {
    Ref<Object> object;
    Ref<Component> component;
  };
  std::vector<Doomed> doomed;

  std::vector<Camera*> cameras;  // enabled cameras in enable order

  // Pointer press routed to an object.
  Ref<Object> pressed_object;
  Ref<Object> pressed_body_object;
  bool pressing = false;

  std::uint32_t next_collider_id = 1;
  // Scenes unloaded outside a frame: torn down at once, freed at the next frame, so the code
  // that asked for the load may still return through its own (dead) object.
  std::vector<std::unique_ptr<Scene>> graveyard;

  // Lifecycle helpers (the runtime is a friend of Object and Component).
  /// Awake for every component of the subtree not awoken yet (active objects only), then
  /// on_enable where the effective state turned on.
  static void make_live(Object& root);
  static void awake(Component& c);
  /// Re-evaluates the effective enabled state of one component / of a subtree.
  static void refresh(Component& c);
  static void refresh_tree(Object& root);
  /// Runs on_disable / on_destroy for the subtree and marks it dead; does not free memory.
  static void tear_down(Object& root);
  static void tear_down_once(Object& root);
  /// Frees an object that was torn down: removes it from its parent or scene.
  static void free_object(Object& obj);
  static void tear_down_component(Component& c);
  /// Shutdown: marks the subtree dead without calling any hook.
  static void mark_dead_tree(Object& root);
  static Object& spawn(Scene& scene, const Template& tpl, std::optional<Vec2> pos,
                       std::optional<float> rot, Object* parent);
  static void set_place(Object& o, Scene* scene, bool live);
  static void set_live_tree(Object& root, bool live);
  static void mark_destroying(Component& c) { c.destroying_ = true; }
  /// False when the object was already on its way out.
  static bool mark_object_destroying(Object& o) {
    if (o.destroying_) return false;
    o.destroying_ = true;
    return true;
  }
  /// Moves a root (or detaches an object) into the kept scene.
  static void keep(Runtime& rt, Object& obj);
  /// Calls fn on every live component of an active object (event delivery).
  template <class F>
  static void deliver(Object& o, F&& fn) {
    if (!o.live_ || !o.active_in_hierarchy()) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (c->awoken_ && !c->destroying_) fn(*c);
    }
  }
  void unregister(Component& c);
  void drop_stepper(Component& c);
  void run_starts();
  void route_pointer();
  void end_of_frame();
  void do_load(int index);
  void compact();
};

/// The runtime of the calling code, or nullptr when none is alive.
Runtime* current_runtime_or_null();

}  // namespace engine
