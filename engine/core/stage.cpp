/*
 * Drives components through awake, on_enable, start, the tick hooks, on_disable and on_destroy,
 * and tracks which stage is current. A component enters the tick lists when awoken and the start
 * queue when enabled, and ticks only once started. A dying tree runs its hooks while its objects
 * still exist, is then marked dead, and is freed last. The tick lists may change during a walk:
 * additions go at the end and removals leave null holes, which compact() must close between walks.
 */
#include "engine/core/stage.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace engine {

namespace {

std::vector<Stage*>& stages() {
  static std::vector<Stage*> list;
  return list;
}
// Per thread: a stage made current on one thread is not current on another.
thread_local Stage* used = nullptr;

// Parents come before their children. With active_only the root is checked up its whole ancestry,
// while children need only their own flag because everything above them has passed. Callers walk
// the resulting list, so hooks can add children without disturbing the walk.
void collect(Object& root, std::vector<Object*>& out, bool active_only) {
  if (active_only && !root.active_in_hierarchy()) return;
  out.push_back(&root);
  for (std::size_t i = 0; i < root.children().size(); ++i) {
    Object* c = root.children()[i].get();
    if (active_only && !c->active_self()) continue;
    collect(*c, out, active_only);
  }
}

// Leaves a null instead of erasing, so the slots of later components stay right. The slot then
// becomes -1, so a second call cannot count the same hole twice.
void clear_slot(std::vector<Component*>& list, std::size_t& holes, Component& c, int& slot) {
  if (slot >= 0 && static_cast<std::size_t>(slot) < list.size() &&
      list[static_cast<std::size_t>(slot)] == &c) {
    list[static_cast<std::size_t>(slot)] = nullptr;
    ++holes;
  }
  slot = -1;
}

}  // namespace

Stage::Stage() {
  scene = std::make_unique<Scene>(-1, "scene", this);
  kept = std::make_unique<Scene>(-2, "DontDestroyOnLoad", this);
  stages().push_back(this);
}

Stage::Stage(Detached) {
  scene = std::make_unique<Scene>(-1, "detached", this);
  kept = std::make_unique<Scene>(-2, "DontDestroyOnLoad", this);
}

Stage& Stage::checked() {
  if (Stage* s = current()) return *s;
  assert(!"engine used outside a frame with no runtime bound (engine::Runtime::Bind)");
  // Built on the first call only, which is why the message prints once. It is not deleted, so
  // references to it stay valid until the process ends.
  static Stage* detached = [] {
    std::fprintf(stderr, "[error] engine used with no runtime alive; the call does nothing\n");
    return new Stage(Detached{});
  }();
  return *detached;
}

Stage::~Stage() {
  clear();
  auto& list = stages();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (used == this) used = nullptr;
}

void Stage::clear() {
  // Shutdown runs no game hooks: code that outlives the stage (a test's locals, statics)
  // is never called back. Refs read empty from here on.
  for (Scene* s : {scene.get(), kept.get()}) {
    if (!s) continue;
    for (std::size_t i = 0; i < s->roots_.size(); ++i) mark_dead_tree(*s->roots_[i]);
  }
  scene.reset();
  kept.reset();
  steppers.clear();
  updaters.clear();
  start_queue.clear();
  doomed.clear();
}

Stage* Stage::current() {
  return used;
}

Stage* Stage::of(const Object& o) {
  if (o.scene_ && o.scene_->stage_) return o.scene_->stage_;
  return current();
}

Stage* Stage::of(const Component& c) {
  return c.object_ ? of(*c.object_) : current();
}

Stage::Use::Use(Stage& s) : previous_(used) {
  used = &s;
}
Stage::Use::~Use() {
  used = previous_;
}

Stage::UseOf::UseOf(const Object& o) : previous_(used) {
  // Unlike Use, this may leave the current stage as it was; the destructor then restores the same
  // value.
  if (o.scene_ && o.scene_->stage_) used = o.scene_->stage_;
}
Stage::UseOf::~UseOf() {
  used = previous_;
}

bool Stage::ticks(const Component& c) {
  return c.started_ && c.enabled_called_ && !c.destroying_;
}

void Stage::run_updates() {
  // The count is taken up front, so a component awoken by an update waits for the next walk.
  // Indexing keeps working when the vector grows.
  for (std::size_t i = 0, n = updaters.size(); i < n; ++i) {
    Component* c = updaters[i];
    if (c && (c->hooks_ & Component::kUpdateHook) && ticks(*c)) c->update();
  }
}

void Stage::run_late_updates() {
  for (std::size_t i = 0, n = updaters.size(); i < n; ++i) {
    Component* c = updaters[i];
    if (c && (c->hooks_ & Component::kLateUpdateHook) && ticks(*c)) c->late_update();
  }
}

// enabled_called_ is the effective enabled state kept by refresh(): no walk up the tree.
void Stage::run_fixed_updates() {
  for (std::size_t i = 0, n = steppers.size(); i < n; ++i) {
    Component* c = steppers[i];
    if (c && ticks(*c)) c->fixed_update();
  }
}

void Stage::awake(Component& c) {
  if (c.awoken_ || c.destroying_) return;
  // Set before the hook runs, so a nested call cannot awake the component twice.
  c.awoken_ = true;
  if (Stage* st = of(c)) {
    if (c.hooks_ & Component::kFixedUpdateHook) {
      c.step_slot_ = static_cast<int>(st->steppers.size());
      st->steppers.push_back(&c);
    }
    // One entry serves both hooks; the two walks each test the hook bit they need.
    if (c.hooks_ & (Component::kUpdateHook | Component::kLateUpdateHook)) {
      c.update_slot_ = static_cast<int>(st->updaters.size());
      st->updaters.push_back(&c);
    }
  }
  c.awake();
}

// Acts only when the wanted state differs from enabled_called_. The flag flips before the hook, so
// a refresh from inside the hook compares against the new state.
void Stage::refresh(Component& c) {
  bool want = c.is_active_and_enabled();
  if (want && !c.enabled_called_) {
    c.enabled_called_ = true;
    // Toggling before start has run can queue a component twice; run_starts() skips the second
    // entry because started_ is set by then.
    if (!c.started_)
      if (Stage* st = of(c)) st->start_queue.emplace_back(&c);
    c.on_enable();
  } else if (!want && c.enabled_called_) {
    c.enabled_called_ = false;
    c.on_disable();
  }
}

void Stage::make_live(Object& root) {
  std::vector<Object*> objs;
  collect(root, objs, true);
  // All awakes run before the first on_enable, so an on_enable can count on its neighbours being
  // awake. Activity is tested again because an earlier awake may have switched an object off.
  for (Object* o : objs) {
    if (!o->active_in_hierarchy()) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) awake(*o->components_[i]);
  }
  for (Object* o : objs)
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (o->components_[i]->awoken_) refresh(*o->components_[i]);
  if (Stage* st = of(root); st && st->hooks.went_live) st->hooks.went_live();
}

void Stage::refresh_tree(Object& root) {
  std::vector<Object*> objs;
  // Inactive objects are included, since a subtree just switched off still needs its on_disable
  // calls.
  collect(root, objs, false);
  for (Object* o : objs)
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (o->components_[i]->awoken_) refresh(*o->components_[i]);
}

void Stage::set_live_tree(Object& root, bool live) {
  std::vector<Object*> objs;
  collect(root, objs, false);
  for (Object* o : objs) o->live_ = live;
}

void Stage::unregister(Component& c) {
  clear_slot(steppers, stepper_holes, c, c.step_slot_);
  clear_slot(updaters, updater_holes, c, c.update_slot_);
}

void Stage::tear_down(Object& root) {
  tear_down_once(root);
  // Hooks may have put objects under the dying tree (spawned, created or moved there); they
  // are freed with it, so they go through their own teardown first.
  std::vector<Object*> objs;
  for (;;) {
    objs.clear();
    collect(root, objs, false);
    // Objects already torn down are no longer alive, so a live one must have arrived during the
    // hooks.
    auto fresh =
        std::find_if(objs.begin(), objs.end(), [](const Object* o) { return o->is_alive(); });
    if (fresh == objs.end()) break;
    tear_down_once(**fresh);
  }
}

void Stage::tear_down_once(Object& root) {
  std::vector<Object*> objs;
  collect(root, objs, false);
  // The whole tree is flagged before any hook runs, so ticks() and awake() already refuse its
  // components.
  for (Object* o : objs) {
    o->destroying_ = true;
    for (auto& c : o->components_) c->destroying_ = true;
  }
  for (Object* o : objs)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enabled_called_) {
        c.enabled_called_ = false;
        c.on_disable();
      }
    }
  for (Object* o : objs)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.awoken_) c.on_destroy();  // siblings still answer until every hook ran
    }
  Stage* st = of(root);
  for (Object* o : objs) {
    for (auto& c : o->components_) {
      // Set again for components that a hook added after the first sweep.
      c->destroying_ = true;
      c->mark_dead();
      if (st) st->unregister(*c);
    }
    o->live_ = false;
    o->mark_dead();
  }
}

void Stage::mark_dead_tree(Object& root) {
  std::vector<Object*> objs;
  collect(root, objs, false);
  for (Object* o : objs) {
    for (auto& c : o->components_) {
      c->destroying_ = true;
      c->enabled_called_ = false;
      c->mark_dead();
      // The slots are just reset, without clearing list entries, because clear() empties the lists
      // itself.
      c->step_slot_ = c->update_slot_ = -1;
    }
    o->destroying_ = true;
    o->live_ = false;
    o->mark_dead();
  }
}

// The owning list is the parent's children or, for a root, the scene's roots. Erasing the entry
// destroys the object and its children, so obj must not be used afterwards.
void Stage::free_object(Object& obj) {
  std::vector<std::unique_ptr<Object>>* list =
      obj.parent_ ? &obj.parent_->children_ : (obj.scene_ ? &obj.scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(),
                         [&](const std::unique_ptr<Object>& p) { return p.get() == &obj; });
  if (it != list->end()) list->erase(it);
}

void Stage::tear_down_component(Component& c) {
  c.destroying_ = true;
  if (c.enabled_called_) {
    c.enabled_called_ = false;
    c.on_disable();
  }
  if (c.awoken_ && c.is_alive()) c.on_destroy();
  c.mark_dead();
  // Must come before the erase below, which frees c and would leave a dangling pointer in the tick
  // lists.
  if (Stage* st = of(c)) st->unregister(c);
  Object* o = c.object_;
  if (!o) return;
  auto it = std::find_if(o->components_.begin(), o->components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != o->components_.end()) o->components_.erase(it);
}

void Stage::mark_destroying(Component& c) {
  c.destroying_ = true;
}

bool Stage::mark_object_destroying(Object& o) {
  if (o.destroying_) return false;
  o.destroying_ = true;
  return true;
}

void Stage::keep(Object& obj) {
  if (obj.scene_ == kept.get() || obj.is_destroying()) return;
  std::vector<std::unique_ptr<Object>>* list =
      obj.parent_ ? &obj.parent_->children_ : (obj.scene_ ? &obj.scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(),
                         [&](const std::unique_ptr<Object>& p) { return p.get() == &obj; });
  if (it == list->end()) return;
  bool had_parent = obj.parent_ != nullptr;
  bool was_active = obj.active_in_hierarchy();
  // World values are read while the parent is still linked and become the local ones below, so the
  // object stays put: a child at (2, 0) under an unrotated, unscaled parent at (10, 0) gets local
  // position (12, 0).
  Vec2 wpos = obj.position();
  float wrot = obj.rotation();
  Vec2 wscale = obj.lossy_scale();
  // Ownership is taken out first; otherwise the erase would destroy the object.
  std::unique_ptr<Object> owned = std::move(*it);
  list->erase(it);
  obj.parent_ = nullptr;
  obj.local_pos_ = wpos;
  obj.local_rot_ = wrot;
  obj.local_scale_ = wscale;
  kept->roots_.push_back(std::move(owned));
  std::vector<Object*> objs;
  collect(obj, objs, false);
  for (Object* o : objs) o->scene_ = kept.get();
  obj.on_transform_changed();
  if (!obj.live_) return;
  // An object that was inactive only through its old parent becomes active by leaving it, and may
  // still need awake and on_enable.
  if (obj.active_in_hierarchy() && !was_active) make_live(obj);
  if (had_parent && hooks.reparented) hooks.reparented(obj);
}

void Stage::run_starts() {
  // Starts may enable more components; those join the queue and start in this pass too.
  for (std::size_t i = 0; i < start_queue.size(); ++i) {
    Component* c = start_queue[i].get();
    // A component disabled by now is dropped from the queue; refresh() queues it again when it is
    // next enabled.
    if (c && !c->started_ && c->is_active_and_enabled()) {
      c->started_ = true;
      c->start();
    }
  }
  start_queue.clear();
}

void Stage::run_destroys() {
  // The size is read each time, so destroys requested by these hooks run in this pass too. An
  // object listed twice is handled once, as its second Ref reads empty.
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    Doomed d = doomed[i];  // hooks may append and move the vector
    if (Object* o = d.object.get()) {
      tear_down(*o);
      free_object(*o);
    } else if (Component* c = d.component.get()) {
      tear_down_component(*c);
    }
  }
  doomed.clear();
}

void Stage::compact() {
  // Holes go at the end of the frame so the walks of the frame keep their indices.
  auto squeeze = [](std::vector<Component*>& list, std::size_t& holes, int Component::*slot) {
    if (holes == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
      Component* c = list[r];
      if (!c) continue;
      // Slots must follow the move because clear_slot() finds entries by them: [A, null, B]
      // becomes [A, B], and B's slot goes from 2 to 1.
      c->*slot = static_cast<int>(w);
      list[w++] = c;
    }
    list.resize(w);
    holes = 0;
  };
  squeeze(steppers, stepper_holes, &Component::step_slot_);
  squeeze(updaters, updater_holes, &Component::update_slot_);
}

}  // namespace engine

namespace engine {
Stage* current_stage() {
  return Stage::current();
}
// Unlike Stage::of(), this does not fall back to the current stage.
Stage* stage_of(const Object& o) {
  return o.scene() ? o.scene()->stage() : nullptr;
}
}  // namespace engine
