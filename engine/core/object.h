#pragma once
// A scene object: name, tag, layer, active flag, a transform, children and components.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class Scene;
/// The tick hooks a component class overrides (component.h).
template <class T>
constexpr unsigned tick_hooks_of();
/// The on_ui_* hooks a component class overrides (component.h).
template <class T>
constexpr unsigned pointer_hooks_of();

/// A node of the scene tree; owns its children and components, watched by Refs.
class Object : public Tracked {
 public:
  /// Detached object; it joins a scene through Scene::create_object, create_child or a template.
  explicit Object(std::string name = "Object");
  ~Object() override;

  /// Not unique; find_child and paths look objects up by it.
  std::string name;
  /// Free label for game code to tell kinds of objects apart.
  std::string tag = "Untagged";
  /// Physics/ray layer, 0..31. Layer kIgnoreRaycastLayer is skipped by ray casts.
  int layer = 0;

  // Active flag.
  [[nodiscard]] bool active_self() const { return active_; }
  /// Active itself and every parent active.
  [[nodiscard]] bool active_in_hierarchy() const;
  /// Activates or deactivates; components get on_enable/on_disable, colliders leave the world.
  void set_active(bool on);

  // Hierarchy. Children are owned by their parent, roots by their scene.
  [[nodiscard]] Object* parent() const { return parent_; }
  /// Direct children only.
  [[nodiscard]] int child_count() const { return static_cast<int>(children_.size()); }
  /// Child by index, or nullptr when out of range.
  [[nodiscard]] Object* child(int index) const;
  /// First direct child with this name, or nullptr.
  [[nodiscard]] Object* find_child(const std::string& child_name) const;
  /// New child object (template builders use this on a root that is not in a scene yet).
  Object& create_child(const std::string& child_name);
  /// Moves this object under new_parent (nullptr: scene root). Keeps the world transform
  /// when keep_world is true.
  void set_parent(Object* new_parent, bool keep_world = true);
  /// Scene the object is in; nullptr before it joined one.
  [[nodiscard]] Scene* scene() const { return scene_; }
  /// Names from the root down, joined by '/'.
  [[nodiscard]] std::string path() const;

  // Transform. Rotation in degrees counter-clockwise; a negative x scale mirrors.
  [[nodiscard]] Vec2 local_position() const { return local_pos_; }
  /// Degrees counter-clockwise, relative to the parent.
  [[nodiscard]] float local_rotation() const { return local_rot_; }
  /// Relative to the parent; a negative x mirrors.
  [[nodiscard]] Vec2 local_scale() const { return local_scale_; }
  /// Local transform writes move every child with the object.
  void set_local_position(Vec2 p);
  /// Degrees, relative to the parent.
  void set_local_rotation(float deg);
  /// A negative x mirrors the object and everything under it.
  void set_local_scale(Vec2 s);
  /// World position.
  [[nodiscard]] Vec2 position() const;
  /// World rotation in degrees counter-clockwise.
  [[nodiscard]] float rotation() const;
  /// Product of the scales up the tree.
  [[nodiscard]] Vec2 lossy_scale() const;
  /// Places the object at a world position (its local position follows from the parent).
  void set_position(Vec2 p);
  /// Turns the object to a world rotation in degrees.
  void set_rotation(float deg);
  /// Local point to world point, and back.
  [[nodiscard]] Vec2 transform_point(Vec2 local) const;
  /// World point to this object's local space.
  [[nodiscard]] Vec2 inverse_transform_point(Vec2 world) const;
  /// World affine matrix (position, rotation and scales up the tree), for drawing and physics.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    /// Maps a point by this matrix.
    [[nodiscard]] Vec2 apply(Vec2 p) const {
      return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    /// Determinant; negative when the matrix mirrors.
    [[nodiscard]] float det() const { return a * d - b * c; }
  };
  /// World matrix of this object.
  [[nodiscard]] Affine world_matrix() const;
  /// True when the world matrix mirrors (an odd number of negative scales up the tree).
  [[nodiscard]] bool world_flipped() const;
  /// Depth used by cameras and overlay positions; not used by physics.
  float z = 0.0f;

  // Components.
  /// Adds a component; on a live, active object its awake and on_enable run at once (on an
  /// inactive one they wait until it is first active).
  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    set_hooks(ref, tick_hooks_of<T>());
    ref.set_pointer_hooks(pointer_hooks_of<T>());
    attach_component(std::move(owned));
    return ref;
  }
  /// First component of type T (or derived), or nullptr; destroyed ones are skipped.
  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !is_doomed(*c)) return t;
    return nullptr;
  }
  /// Every T (or derived) on this object in attach order; destroyed ones are skipped.
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !is_doomed(*c)) out.push_back(t);
    return out;
  }
  /// First T on this object or any descendant, depth first.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (include_inactive || active_in_hierarchy())
      if (T* t = get_component<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  /// Appends every T on this object and its descendants, depth first.
  template <class T>
  void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
    if (include_inactive || active_in_hierarchy())
      for (T* t : get_components<T>()) out.push_back(t);
    for (const auto& ch : children_) ch->get_components_in_children<T>(out, include_inactive);
  }
  /// First T on this object or an ancestor.
  template <class T>
  T* get_component_in_parent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->get_component<T>()) return t;
    return nullptr;
  }
  /// Components in attach order, destroyed ones included until they are freed.
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }
  /// Direct children in order, owned by this object.
  [[nodiscard]] const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  /// True once destroy() was asked for this object or an ancestor.
  [[nodiscard]] bool is_destroying() const;

  /// Bumped on every transform write to this object; the physics sync reads it.
  [[nodiscard]] unsigned transform_version() const { return transform_version_; }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Physics;
  friend class Component;
  friend class Stage;
  void attach_component(std::unique_ptr<Component> c);
  static void set_hooks(Component& c, unsigned mask);
  static bool is_doomed(const Component& c);
  void on_transform_changed();
  // World pose written back by the physics step: not a script move of this object, but a
  // move of everything under it.
  struct ParentFrame {
    const Object* parent = nullptr;
    Affine inverse;  // world to parent-local
    float rotation = 0.0f;
    bool flipped = false;
  };
  static ParentFrame parent_frame(const Object* parent);
  void set_world_pose_from_physics(Vec2 p, float deg, const ParentFrame& frame);
  /// Changes whenever this object's world pose may have changed through a script write here
  /// or above, or a physics write-back above (not through its own write-back).
  [[nodiscard]] unsigned sync_stamp() const { return transform_version_ + stamp_above(parent_); }
  /// Bumped by every transform write to any object: while it stands still, no stamp changed
  /// but through the physics write-back.
  [[nodiscard]] static unsigned transform_writes() { return transform_writes_; }
  /// The part of sync_stamp() that comes from `parent` and above, shared by siblings.
  /// Versions only grow, so the sum changes whenever one of them does.
  [[nodiscard]] static unsigned stamp_above(const Object* parent) {
    unsigned s = 0;
    for (const Object* o = parent; o; o = o->parent_)
      s += o->transform_version_ + o->physics_version_;
    return s;
  }

  // What the physics step reads and writes for every body, side by side.
  Object* parent_ = nullptr;
  unsigned transform_version_ = 0;
  unsigned physics_version_ = 0;
  inline static unsigned transform_writes_ = 0;
  Vec2 local_pos_;
  float local_rot_ = 0.0f;
  Vec2 local_scale_{1.0f, 1.0f};
  Scene* scene_ = nullptr;
  bool live_ = false;  // in a loaded scene: lifecycle hooks run
  bool active_ = true;
  bool destroying_ = false;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
