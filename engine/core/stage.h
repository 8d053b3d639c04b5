#pragma once
// What one runtime keeps of its game world: the loaded scenes, the lifecycle lists, time, log
// and random numbers. Every object and component reaches its own stage through its scene.
// Engine internals: game code goes through the free functions.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "engine/time/time.h"

namespace engine {

class Runtime;

/// One runtime's world state and lifecycle lists, without the services above core.
class Stage {
 public:
  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  /// Frees every scene without calling game hooks (Refs read empty afterwards); the stage
  /// is left with no scenes and must not run again.
  void clear();

  /// The stage of the calling code: the one a running frame, scene load or Bind made
  /// current; nullptr when none did.
  static Stage* current();
  /// current(), never null: with no stage alive it says so on stderr (once) and hands out a
  /// detached stage that no frame runs, so a stray call cannot crash.
  static Stage& checked();
  /// The stage an object belongs to (through its scene), else current().
  static Stage* of(const Object& o);
  /// The stage of a component's object, else current().
  static Stage* of(const Component& c);

  /// Makes a stage current for as long as it lives (frames and scene loads).
  class Use {
   public:
    /// Makes s current until this Use is gone; uses nest.
    explicit Use(Stage& s);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    Stage* previous_;
  };
  /// Makes the stage of an object current while its hooks run from outside a frame (a test
  /// or a tool building objects), so the hooks reach their own runtime.
  class UseOf {
   public:
    /// Makes the stage of o's scene current; with o in no scene, the current one stays.
    explicit UseOf(const Object& o);
    ~UseOf();
    UseOf(const UseOf&) = delete;
    UseOf& operator=(const UseOf&) = delete;

   private:
    Stage* previous_;
  };

  /// Game clock the loop drives.
  Time time;
  /// Log lines of this runtime.
  Log log;
  /// Seeded random numbers of this runtime.
  Random random;
  /// The player's settings.
  Settings settings;
  /// The loaded scene; never null while the stage runs.
  std::unique_ptr<Scene> scene;
  /// Scene of the objects kept across loads.
  std::unique_ptr<Scene> kept;
  /// The runtime that owns this stage (opaque here).
  Runtime* runtime = nullptr;

  /// What services hear about from core. Set by the service that needs it.
  struct Hooks {
    /// An object moved under another parent (its colliders may belong to another body now).
    std::function<void(Object&)> reparented;
    /// A subtree went live: its components are awake and enabled.
    std::function<void()> went_live;
  };
  /// Set by services; empty hooks are skipped.
  Hooks hooks;

  /// What services ask of the runtime that owns them (they never include it). Set by the
  /// runtime; empty on a stage no runtime owns.
  struct Queries {
    /// Screen size in pixels.
    std::function<Vec2()> screen_size;
    /// The physics world's gravity.
    std::function<Vec2()> gravity;
  };
  /// Set by the runtime; empty on a stage no runtime owns.
  Queries queries;

  /// Services attach themselves here so a component reaches its own runtime's instance.
  template <class T>
  void set_service(T* s) {
    for (auto& e : services_)
      if (e.first == key<T>()) {
        e.second = s;
        return;
      }
    services_.emplace_back(key<T>(), s);
  }
  /// This stage's instance of a service, or nullptr when none attached one.
  template <class T>
  [[nodiscard]] T* service() const {
    for (const auto& e : services_)
      if (e.first == key<T>()) return static_cast<T*>(e.second);
    return nullptr;
  }
  /// The current stage's instance of a service, or nullptr with no runtime alive.
  template <class T>
  [[nodiscard]] static T* current_service() {
    Stage* s = current();
    return s ? s->service<T>() : nullptr;
  }

  // Lifecycle lists: the awoken components that override a tick hook, in attach order, so the
  // loop walks only these. Holes are nullptr until the end-of-frame compaction.
  std::vector<Component*> steppers;  // fixed_update
  /// Holes in steppers, closed by compact().
  std::size_t stepper_holes = 0;
  std::vector<Component*> updaters;  // update or late_update
  /// Holes in updaters, closed by compact().
  std::size_t updater_holes = 0;
  // Enabled components whose start has not run yet.
  std::vector<Ref<Component>> start_queue;
  // Deferred destroys of this frame, in call order.
  struct Doomed {
    /// The object to free, when the destroy was of an object.
    Ref<Object> object;
    /// The component to free when object is empty.
    Ref<Component> component;
  };
  /// Destroys asked for this frame, run at its end by run_destroys().
  std::vector<Doomed> doomed;

  // Lifecycle helpers (friends of Object and Component).
  /// Awake for every component of the subtree not awoken yet (active objects only), then
  /// on_enable where the effective state turned on.
  static void make_live(Object& root);
  /// Awakes one component (once) and enters it in the lists of the tick hooks it overrides.
  static void awake(Component& c);
  /// Re-evaluates the effective enabled state of one component / of a subtree.
  static void refresh(Component& c);
  /// Same for every component of a subtree.
  static void refresh_tree(Object& root);
  /// Runs on_disable / on_destroy for the subtree and marks it dead; does not free memory.
  static void tear_down(Object& root);
  /// Frees an object that was torn down: removes it from its parent or scene.
  static void free_object(Object& obj);
  /// on_disable and on_destroy of one component, then it leaves its object's list.
  static void tear_down_component(Component& c);
  /// Shutdown: marks the subtree dead without calling any hook.
  static void mark_dead_tree(Object& root);
  /// Builds a template into a new object of the scene or under parent; live when they are.
  static Object& spawn(Scene& scene, const Template& tpl, std::optional<Vec2> pos,
                       std::optional<float> rot, Object* parent);
  /// Sets the object's scene and whether its hooks run; nothing else changes.
  static void set_place(Object& o, Scene* scene, bool live);
  /// Sets whether the hooks of a whole subtree run.
  static void set_live_tree(Object& root, bool live);
  /// Flags a component as on its way out (it gets no more hooks or events).
  static void mark_destroying(Component& c);
  /// False when the object was already on its way out.
  static bool mark_object_destroying(Object& o);
  /// Moves a root (or detaches an object) into the kept scene.
  void keep(Object& obj);
  /// Calls fn on every live component of an active object (event delivery).
  template <class F>
  static void deliver(Object& o, F&& fn);
  /// Runs start on every component due to start.
  void run_starts();
  /// Tears down and frees what was destroyed this frame.
  void run_destroys();
  /// Closes the holes left in the lifecycle lists.
  void compact();
  /// Calls the tick hook on every component that overrides it, started and enabled.
  void run_updates();
  /// Calls late_update the same way, after every update.
  void run_late_updates();
  /// Calls fixed_update the same way, once per physics step.
  void run_fixed_updates();

 private:
  static void tear_down_once(Object& root);
  void unregister(Component& c);
  static bool ticks(const Component& c);
  struct Detached {};
  explicit Stage(Detached);  // not listed: never current
  template <class T>
  static const void* key() {
    static const char tag = 0;
    return &tag;
  }
  std::vector<std::pair<const void*, void*>> services_;
};

template <class F>
void Stage::deliver(Object& o, F&& fn) {
  if (!o.live_ || !o.active_in_hierarchy()) return;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->awoken_ && !c->destroying_) fn(*c);
  }
}

}  // namespace engine
