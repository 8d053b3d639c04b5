/*
 * Builds object trees, links them into a scene and starts their deferred destruction. A spawn
 * assembles the tree while it is not live, attaches it, places it, and only then turns it live, so
 * awake and on_enable meet a finished tree. Destroying sets flags at once and queues a Ref on the
 * stage; teardown and freeing wait for Stage::run_destroys. The free functions pick the scene or
 * stage and forward to it.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/stage.h"

namespace engine {

namespace {

void set_tree(Object& root, Scene* scene, bool live, std::vector<Object*>& stack) {
  stack.clear();
  stack.push_back(&root);
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    Stage::set_place(*o, scene, live);
    for (const auto& c : o->children()) stack.push_back(c.get());
  }
}

// Tests an object before its children and finishes one child's subtree before the next sibling, so
// a deep match under the first root wins over a later root of that name.
Object* find_in(const Object& o, const std::string& name) {
  if (o.name == name) return const_cast<Object*>(&o);
  for (const auto& c : o.children())
    if (Object* f = find_in(*c, name)) return f;
  return nullptr;
}

}  // namespace

Scene::Scene(int index, std::string name, Stage* stage)
    : index_(index), name_(std::move(name)), stage_(stage) {}
Scene::~Scene() = default;

Object& Scene::create_object(const std::string& name, Object* parent) {
  if (parent) {
    Object& o = parent->create_child(name);
    return o;
  }
  auto owned = std::make_unique<Object>(name);
  // Taken before the move below empties owned; the object itself stays put when roots_ grows.
  Object& ref = *owned;
  ref.scene_ = this;
  ref.live_ = live_;
  roots_.push_back(std::move(owned));
  return ref;
}

Object& Scene::spawn(const Template& tpl, Object* parent) {
  return Stage::spawn(*this, tpl, std::nullopt, std::nullopt, parent);
}

Object& Scene::spawn(const Template& tpl, Vec2 position, float rotation, Object* parent) {
  return Stage::spawn(*this, tpl, position, rotation, parent);
}

Object* Scene::find(const std::string& name) const {
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (Object* f = find_in(*roots_[i], name)) return f;
  return nullptr;
}

Object& Stage::spawn(Scene& scene, const Template& tpl, std::optional<Vec2> pos,
                     std::optional<float> rot, Object* parent) {
  auto owned = std::make_unique<Object>(tpl.name.empty() ? std::string("Object") : tpl.name);
  Object& root = *owned;
  root.scene_ = &scene;
  UseOf use(root);  // the template and the hooks reach the scene's own runtime
  root.live_ = false;
  if (tpl.build) tpl.build(root);
  // Template placement goes straight into the local fields, so under a parent it is relative to
  // that parent.
  if (tpl.position) root.local_pos_ = *tpl.position;
  if (tpl.rotation) root.local_rot_ = *tpl.rotation;
  Scene* target = parent && parent->scene_ ? parent->scene_ : &scene;
  // The parent decides, not the scene: a copy under a parent that is not live runs no hooks yet.
  bool live = parent ? parent->live_ : scene.live_;
  // Under a parent on its way out the copy goes with it without ever starting, as a child
  // created there does.
  bool doomed = parent && parent->is_destroying();
  if (parent) {
    root.parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    scene.roots_.push_back(std::move(owned));
  }
  std::vector<Object*> stack;
  // Reaches the children that build added and moves the whole tree to the parent's scene when that
  // differs from the calling one.
  set_tree(root, target, false, stack);
  if (doomed) {
    stack.assign(1, &root);
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      // With this flag awake() returns early, and refresh is called only on awoken components, so
      // make_live below runs no hook on them.
      for (const auto& c : o->components()) mark_destroying(*c);
      for (const auto& ch : o->children()) stack.push_back(ch.get());
    }
  }
  // Explicit placement is in world space; the template's own scale stays local.
  if (pos) root.set_position(*pos);
  if (rot) root.set_rotation(*rot);
  root.on_transform_changed();
  if (live) {
    // The whole tree is flagged live before the first awake runs, so a hook never sees a half-live
    // tree.
    set_tree(root, target, true, stack);
    make_live(root);
  }
  return root;
}

void Stage::set_place(Object& o, Scene* scene, bool live) {
  o.scene_ = scene;
  o.live_ = live;
}

void destroy(Object& obj) {
  // A second call on the same object stops here, so it is queued once.
  if (!Stage::mark_object_destroying(obj)) return;
  std::vector<Object*> stack{&obj};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Descendant objects keep their own flag unset, but their components stop ticking for the rest
    // of the frame.
    for (const auto& c : o->components()) Stage::mark_destroying(*c);
    for (const auto& ch : o->children()) stack.push_back(ch.get());
  }
  if (Stage* st = Stage::of(obj)) st->doomed.push_back({Ref<Object>(obj), {}});
}

void destroy(Object* obj) {
  if (obj) destroy(*obj);
}

void destroy(Component& comp) {
  if (comp.is_destroying()) return;
  Stage::mark_destroying(comp);
  if (Stage* st = Stage::of(comp)) st->doomed.push_back({{}, Ref<Component>(comp)});
}

void destroy(Component* comp) {
  if (comp) destroy(*comp);
}

void dont_destroy_on_load(Object& obj) {
  if (Stage* st = Stage::of(obj)) {
    Stage::UseOf use(obj);
    st->keep(obj);
  }
}

namespace {
// Under a parent the new object goes where the parent is; else into the calling code's scene.
Scene& target_scene(Object* parent) {
  if (parent && parent->scene()) return *parent->scene();
  return *Stage::checked().scene;
}
}  // namespace

Object& spawn(const Template& tpl, Object* parent) {
  return target_scene(parent).spawn(tpl, parent);
}
Object& spawn(const Template& tpl, Vec2 position, float rotation, Object* parent) {
  return target_scene(parent).spawn(tpl, position, rotation, parent);
}
Object& create_object(const std::string& name, Object* parent) {
  return target_scene(parent).create_object(name, parent);
}

namespace {
void walk(Object& o, const std::function<void(Object&)>& fn) {
  fn(o);
  // The size is read again each round, so children that fn appends are visited too.
  for (std::size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i], fn);
}
}  // namespace

void for_each_object(const std::function<void(Object&)>& fn) {
  Stage* st = Stage::current();
  if (!st) return;
  for (Scene* s : {st->scene.get(), st->kept.get()})
    for (std::size_t i = 0; i < s->roots().size(); ++i) walk(*s->roots()[i], fn);
}

}  // namespace engine
