#pragma once
// Behaviour attached to an object, with the lifecycle hooks the loop calls.
#include <string>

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
  virtual void on_enable() {}
  virtual void start() {}
  // The base versions mark the component so the loop stops calling a hook it does not
  // override; an override should not call them.
  virtual void update() { unused_hooks_ |= kNoUpdate; }
  virtual void fixed_update() { unused_hooks_ |= kNoFixedUpdate; }
  virtual void late_update() { unused_hooks_ |= kNoLateUpdate; }
  virtual void on_disable() {}
  virtual void on_destroy() {}

  // Physics events: reach the collider's object and, when different, its body's object.
  virtual void on_collision_enter(const Collision&) {}
  virtual void on_collision_exit(const Collision&) {}
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  /// A joint on this object broke; it is destroyed right after this call.
  virtual void on_joint_break(Joint&) {}

  // Pointer on the object's collider: press, drag every held frame, release.
  virtual void on_pointer_down() {}
  virtual void on_pointer_drag() {}
  virtual void on_pointer_up() {}

  // Pointer on a screen control owned by this object.
  virtual void on_ui_pointer_down(const ui::PointerEvent&) {}
  virtual void on_ui_pointer_up(const ui::PointerEvent&) {}
  virtual void on_ui_click(const ui::PointerEvent&) {}
  virtual void on_ui_begin_drag(const ui::PointerEvent&) {}
  virtual void on_ui_drag(const ui::PointerEvent&) {}
  virtual void on_ui_end_drag(const ui::PointerEvent&) {}
  virtual void on_ui_pointer_enter(const ui::PointerEvent&) {}
  virtual void on_ui_pointer_exit(const ui::PointerEvent&) {}

 private:
  friend class Object;
  friend class Scene;
  friend class Runtime;
  friend class Physics;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // on_enable ran without a matching on_disable
  bool destroying_ = false;
  enum : unsigned char { kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4 };
  unsigned char unused_hooks_ = 0;
  int slot_ = -1;       // index in the runtime's behaviour list
  int step_slot_ = -1;  // index in its list of per-step hooks, while it may have one
};

}  // namespace engine

#include "engine/core/object.h"

namespace engine {
template <class T>
T* Component::get_component() const {
  return object_ ? object_->get_component<T>() : nullptr;
}
}  // namespace engine
