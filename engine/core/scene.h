#pragma once
// A loaded scene: root objects, templates and spawning, deferred destroy, find-by-type.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Stage;

/// Object template: builds an object tree (with configured components) under `root`.
struct Template {
  /// Name the copy's root gets ("Object" when empty).
  std::string name;
  /// Fills the new root: components, children, settings; may be empty.
  std::function<void(Object& root)> build;
  std::optional<Vec2> position;  // default placement when spawned without one
  /// Default rotation in degrees.
  std::optional<float> rotation;
};

/// One scene's root objects; the runtime owns the loaded one and the kept one.
class Scene {
 public:
  /// Empty scene; a stage of nullptr leaves it free-standing (tests, tools).
  explicit Scene(int index = -1, std::string name = "scene", Stage* stage = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// Number the scene was registered under; -1 for one built by hand.
  [[nodiscard]] int index() const { return index_; }
  /// Name given at construction.
  [[nodiscard]] const std::string& name() const { return name_; }
  /// The stage (and so the runtime) this scene belongs to; nullptr for a free-standing one.
  [[nodiscard]] Stage* stage() const { return stage_; }

  /// New empty object at the root or under parent; its lifecycle starts at once.
  Object& create_object(const std::string& name, Object* parent = nullptr);
  /// Runs the template, places the copy at its default position/rotation, parents it,
  /// then runs awake and on_enable for the whole tree.
  Object& spawn(const Template& tpl, Object* parent = nullptr);
  /// Spawns at a position and rotation (degrees) instead of the template's defaults.
  Object& spawn(const Template& tpl, Vec2 position, float rotation, Object* parent = nullptr);

  /// Root objects in order, owned by the scene.
  [[nodiscard]] const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  /// First object anywhere in this scene with the name, or nullptr.
  [[nodiscard]] Object* find(const std::string& name) const;

 private:
  friend class Runtime;
  friend class Object;
  friend class Stage;
  int index_;
  std::string name_;
  Stage* stage_ = nullptr;
  std::vector<std::unique_ptr<Object>> roots_;
  bool live_ = true;  // false while a scene builder runs: lifecycle waits for the whole scene
};

/// Destroys the object (and its subtree) at the end of the frame. Safe to call twice.
void destroy(Object& obj);
/// Does nothing for nullptr.
void destroy(Object* obj);
/// Destroys one component at the end of the frame.
void destroy(Component& comp);
/// Does nothing for nullptr.
void destroy(Component* comp);

/// Keeps an object (a root) alive across scene loads.
void dont_destroy_on_load(Object& obj);

/// Spawns in the current scene.
Object& spawn(const Template& tpl, Object* parent = nullptr);
/// Spawns in the current scene at a position and rotation (degrees).
Object& spawn(const Template& tpl, Vec2 position, float rotation, Object* parent = nullptr);
/// New empty object in the current scene.
Object& create_object(const std::string& name, Object* parent = nullptr);

/// Every live component of type T in the loaded scenes (kept objects included), in
/// scene order; inactive objects are skipped unless include_inactive.
template <class T>
std::vector<T*> find_objects_of_type(bool include_inactive = false);
/// First such component, or nullptr.
template <class T>
T* find_object_of_type(bool include_inactive = false);

/// Walks every object of the loaded scenes, depth first (for finds and state dumps).
void for_each_object(const std::function<void(Object&)>& fn);

/// Every T in the loaded scenes, as declared above.
template <class T>
std::vector<T*> find_objects_of_type(bool include_inactive) {
  std::vector<T*> out;
  for_each_object([&](Object& o) {
    if (o.is_destroying() || (!include_inactive && !o.active_in_hierarchy())) return;
    for (T* t : o.get_components<T>()) out.push_back(t);
  });
  return out;
}
/// First such component, or nullptr, as declared above.
template <class T>
T* find_object_of_type(bool include_inactive) {
  auto all = find_objects_of_type<T>(include_inactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
