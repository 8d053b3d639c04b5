#pragma once
// Behaviour attached to an object, with the lifecycle hooks the loop calls.
#include <string>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Object;
class DumpFields;
class Collider;
class Joint;
struct Collision;
namespace ui {
struct PointerEvent;
}

/// Base of every behaviour on an object; owned by its object, watched by Refs.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  /// The object this component is attached to.
  [[nodiscard]] Object& object() const { return *object_; }
  /// False only for a component not attached to an object yet.
  [[nodiscard]] bool has_object() const { return object_ != nullptr; }
  /// Enabled flag of the component itself.
  [[nodiscard]] bool enabled() const { return enabled_; }
  /// Enables or disables; on_enable / on_disable run when the effective state changes.
  void set_enabled(bool on);
  /// Enabled, on an object active in the hierarchy, and not destroyed.
  [[nodiscard]] bool is_active_and_enabled() const;
  /// True once destroy() was asked for this component or its object.
  [[nodiscard]] bool is_destroying() const { return destroying_; }

  /// Sibling component of type T on the same object, or nullptr.
  template <class T>
  T* get_component() const;

  /// Class name used by state dumps; defaults to the demangled type name.
  [[nodiscard]] virtual std::string type_name() const;
  /// Adds this component's own fields to its object's state dump entry.
  virtual void dump_fields(DumpFields&) const {}

  // Lifecycle, called by the loop. Order: awake, on_enable, start (before the first
  // update or physics step), then update / fixed_update / late_update, on_disable, on_destroy.
  virtual void awake() {}
  /// Each time the component becomes enabled on an active object (first right after awake).
  virtual void on_enable() {}
  /// Once, before the component's first update or physics step.
  virtual void start() {}
  // The loop calls these only on components whose class overrides them (found when the
  // component is added); an override may call its base's.
  virtual void update() {}
  /// Every physics step (Time::fixed_delta_time), before the world steps.
  virtual void fixed_update() {}
  /// Every frame after every update (cameras following what moved).
  virtual void late_update() {}
  /// Each time it stops being enabled on an active object, and before on_destroy.
  virtual void on_disable() {}
  /// Once, just before the component is freed.
  virtual void on_destroy() {}

  // Physics events: reach the collider's object and, when different, its body's object.
  virtual void on_collision_enter(const Collision&) {}
  /// Two colliders stopped touching; the Collision names the other side.
  virtual void on_collision_exit(const Collision&) {}
  /// A trigger and another collider began to overlap, one of them here; `other` is the far one.
  virtual void on_trigger_enter(Collider& /*other*/) {}
  /// The overlap of on_trigger_enter ended.
  virtual void on_trigger_exit(Collider& /*other*/) {}
  /// A joint on this object broke; it is destroyed right after this call.
  virtual void on_joint_break(Joint&) {}

  // Pointer on the object's collider: press, drag every held frame, release.
  virtual void on_pointer_down() {}
  /// Every frame while the press that began on the collider is held.
  virtual void on_pointer_drag() {}
  /// The press that began on the collider ended, wherever the pointer is now.
  virtual void on_pointer_up() {}

  // Pointer on a screen control owned by this object.
  virtual void on_ui_pointer_down(const ui::PointerEvent&) {}
  /// The press that began on the control ended (anywhere), or another control took its drag.
  virtual void on_ui_pointer_up(const ui::PointerEvent&) {}
  /// Pressed and released on the control, unless another control took the drag between.
  virtual void on_ui_click(const ui::PointerEvent&) {}
  /// The held pointer moved past the drag threshold.
  virtual void on_ui_begin_drag(const ui::PointerEvent&) {}
  /// Each pointer move of a drag.
  virtual void on_ui_drag(const ui::PointerEvent&) {}
  /// The drag's press ended.
  virtual void on_ui_end_drag(const ui::PointerEvent&) {}
  /// The pointer came over the control.
  virtual void on_ui_pointer_enter(const ui::PointerEvent&) {}
  /// The pointer left the control.
  virtual void on_ui_pointer_exit(const ui::PointerEvent&) {}

 private:
  friend class Object;
  friend class Scene;
  friend class Runtime;
  friend class Physics;
  friend class Stage;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // on_enable ran without a matching on_disable
  bool destroying_ = false;
  unsigned hooks_ = kAllHooks;      // which tick hooks the class overrides
  unsigned pointer_hooks_ = 0xffu;  // which on_ui_* hooks it overrides (PointerHook bits)
  int step_slot_ = -1;              // index in its list of fixed_update hooks
  int update_slot_ = -1;            // index in its list of update / late_update hooks

 public:
  /// Tick hooks a component class may override, as bits.
  enum : unsigned { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4, kAllHooks = 7 };
  /// The tick hooks the loop calls on this component (kUpdateHook etc. bits).
  [[nodiscard]] unsigned tick_hooks() const { return hooks_; }
  /// Set by add_component from the class; a component made some other way runs every hook.
  void set_tick_hooks(unsigned mask) { hooks_ = mask & kAllHooks; }
  /// The on_ui_* hooks the class overrides (PointerHook bits), set by add_component; a
  /// component made some other way takes every pointer event.
  [[nodiscard]] unsigned pointer_hooks() const { return pointer_hooks_; }
  void set_pointer_hooks(unsigned mask) { pointer_hooks_ = mask; }
};

/// The screen-control pointer hooks of Component, as bits.
enum PointerHook : unsigned {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerBeginDrag = 1u << 3,
  kPointerDrag = 1u << 4,
  kPointerEndDrag = 1u << 5,
  kPointerEnter = 1u << 6,
  kPointerExit = 1u << 7,
};

namespace hook_detail {
template <class M>
struct owner_of;
template <class C, class F>
struct owner_of<F C::*> {
  using type = C;
};
}  // namespace hook_detail

/// True when T, or a class between Component and T, declares its own version of `hook`, at
/// compile time. A hook that cannot be named from here (not public) counts as overridden.
#define RAGYARD_OVERRIDES_HOOK(T, hook)                                                          \
  ([] {                                                                                          \
    if constexpr (requires { &T::hook; })                                                        \
      return !std::is_same_v<typename ::engine::hook_detail::owner_of<decltype(&T::hook)>::type, \
                             ::engine::Component>;                                               \
    else                                                                                         \
      return true;                                                                               \
  }())

/// True when T overrides update.
template <class T>
inline constexpr bool overrides_update_v = RAGYARD_OVERRIDES_HOOK(T, update);
/// True when T overrides fixed_update.
template <class T>
inline constexpr bool overrides_fixed_update_v = RAGYARD_OVERRIDES_HOOK(T, fixed_update);
/// True when T overrides late_update.
template <class T>
inline constexpr bool overrides_late_update_v = RAGYARD_OVERRIDES_HOOK(T, late_update);
/// True when T takes pointer events on its collider or on a screen control.
template <class T>
inline constexpr bool takes_pointer_events_v = RAGYARD_OVERRIDES_HOOK(T, on_pointer_down) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_pointer_drag) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_pointer_up) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_ui_pointer_down) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_ui_pointer_up) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_ui_click) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_ui_begin_drag) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_ui_drag) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_ui_end_drag) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_ui_pointer_enter) ||
                                               RAGYARD_OVERRIDES_HOOK(T, on_ui_pointer_exit);
/// The tick hooks T overrides, as Component hook bits.
template <class T>
inline constexpr unsigned tick_hooks_of_v =
    (overrides_update_v<T> ? Component::kUpdateHook : 0u) |
    (overrides_fixed_update_v<T> ? Component::kFixedUpdateHook : 0u) |
    (overrides_late_update_v<T> ? Component::kLateUpdateHook : 0u);

/// The on_ui_* hooks T overrides, as PointerHook bits.
template <class T>
inline constexpr unsigned pointer_hooks_of_v =
    (RAGYARD_OVERRIDES_HOOK(T, on_ui_pointer_down) ? kPointerDown : 0u) |
    (RAGYARD_OVERRIDES_HOOK(T, on_ui_pointer_up) ? kPointerUp : 0u) |
    (RAGYARD_OVERRIDES_HOOK(T, on_ui_click) ? kPointerClick : 0u) |
    (RAGYARD_OVERRIDES_HOOK(T, on_ui_begin_drag) ? kPointerBeginDrag : 0u) |
    (RAGYARD_OVERRIDES_HOOK(T, on_ui_drag) ? kPointerDrag : 0u) |
    (RAGYARD_OVERRIDES_HOOK(T, on_ui_end_drag) ? kPointerEndDrag : 0u) |
    (RAGYARD_OVERRIDES_HOOK(T, on_ui_pointer_enter) ? kPointerEnter : 0u) |
    (RAGYARD_OVERRIDES_HOOK(T, on_ui_pointer_exit) ? kPointerExit : 0u);

}  // namespace engine

#include "engine/core/object.h"

namespace engine {
template <class T>
T* Component::get_component() const {
  return object_ ? object_->get_component<T>() : nullptr;
}
}  // namespace engine

namespace engine {
/// The tick hooks T overrides, as Component hook bits (declared before Object for it).
template <class T>
constexpr unsigned tick_hooks_of() {
  return tick_hooks_of_v<T>;
}
/// The on_ui_* hooks T overrides, as PointerHook bits.
template <class T>
constexpr unsigned pointer_hooks_of() {
  return pointer_hooks_of_v<T>;
}
}  // namespace engine
