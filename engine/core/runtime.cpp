/*
 * Drives a game one frame at a time and moves components through awake, enable, start, update,
 * disable and destroy. run_frame() routes the pointer, runs the fixed steps, starts, updates and
 * late updates, then tears down what was destroyed and carries out a waiting scene load. Work that
 * would disturb a running walk is deferred: unregistering leaves a null in the component lists
 * until compact(), and a load asked for inside a frame waits for end_of_frame(). Runtimes stack up
 * as they are constructed, and the free functions at the end reach the newest one still alive.
 */
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/runtime_impl.h"
#include "engine/physics/physics_impl.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
std::vector<Runtime*>& runtimes() {
  static std::vector<Runtime*> list;
  return list;
}

// Appends the tree in depth-first order, parents before children: root R with children A and B,
// and A1 under A, gives R, A, A1, B. With active_only the root is checked up through its
// ancestors, after which each child's own flag is enough.
void collect(Object& root, std::vector<Object*>& out, bool active_only) {
  if (active_only && !root.active_in_hierarchy()) return;
  out.push_back(&root);
  for (std::size_t i = 0; i < root.children().size(); ++i) {
    Object* c = root.children()[i].get();
    if (active_only && !c->active_self()) continue;
    collect(*c, out, active_only);
  }
}
}  // namespace

Runtime* current_runtime_or_null() {
  return runtimes().empty() ? nullptr : runtimes().back();
}

Runtime::Runtime() : impl_(std::make_unique<Impl>()) {
  impl_->audio = std::make_unique<RecordingAudio>();
  impl_->store = std::make_unique<MemoryStore>();
  impl_->ads = std::make_unique<FakeAds>();
  impl_->scene = std::make_unique<Scene>(-1, "scene");
  impl_->kept = std::make_unique<Scene>(-2, "DontDestroyOnLoad");
  runtimes().push_back(this);
}

Runtime::~Runtime() {
  // Shutdown runs no game hooks: code that outlives the runtime (a test's locals, statics)
  // is never called back. Refs read empty from here on; Box2D goes with the world.
  for (Scene* s : {impl_->scene.get(), impl_->kept.get()}) {
    for (std::size_t i = 0; i < s->roots_.size(); ++i) Impl::mark_dead_tree(*s->roots_[i]);
  }
  impl_->scene.reset();
  impl_->kept.reset();
  impl_->graveyard.clear();
  impl_->behaviours.clear();
  impl_->steppers.clear();
  auto& list = runtimes();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Runtime& Runtime::current() {
  if (runtimes().empty()) {
    // Game code reached the engine with no runtime alive: give it a quiet one, never a crash.
    static Runtime* fallback = new Runtime();
    (void)fallback;
  }
  return *runtimes().back();
}

bool Runtime::has_current() {
  return !runtimes().empty();
}

Time& Runtime::time() {
  return impl_->time;
}
Input& Runtime::input() {
  return impl_->input;
}
Physics& Runtime::physics() {
  return impl_->physics;
}
Log& Runtime::log() {
  return impl_->log;
}
Random& Runtime::random() {
  return impl_->random;
}
Audio& Runtime::audio() {
  return *impl_->audio;
}
Store& Runtime::store() {
  return *impl_->store;
}
Ads& Runtime::ads() {
  return *impl_->ads;
}
ui::Overlay& Runtime::overlay() {
  return impl_->overlay;
}
void Runtime::set_audio(std::unique_ptr<Audio> a) {
  if (a) impl_->audio = std::move(a);
}
void Runtime::set_store(std::unique_ptr<Store> s) {
  if (s) impl_->store = std::move(s);
}
void Runtime::set_ads(std::unique_ptr<Ads> a) {
  if (a) impl_->ads = std::move(a);
}

void Runtime::register_scene(int index, SceneBuilder builder) {
  impl_->builders[index] = std::move(builder);
}

std::vector<int> Runtime::registered_scenes() const {
  std::vector<int> out;
  for (const auto& [index, builder] : impl_->builders) out.push_back(index);
  return out;
}

// Loads at once between frames, but only notes the index during a frame or another load; a later
// request overwrites an earlier one.
void Runtime::load_scene(int index) {
  if (in_frame_ || impl_->loading) {
    impl_->pending_load = index;
    impl_->has_pending_load = true;
    return;
  }
  impl_->do_load(index);
  // Loads asked for while that one ran (a builder or a destroy hook), bounded so that two
  // scenes asking for each other cannot hang the caller.
  for (int n = 0; impl_->has_pending_load && n < 8; ++n) {
    // Cleared before the load so that a request made during it survives. The first load and eight
    // more make nine at most; a request still left then waits for the end of a frame.
    impl_->has_pending_load = false;
    impl_->do_load(impl_->pending_load);
  }
}

Scene& Runtime::scene() {
  return *impl_->scene;
}
int Runtime::scene_index() const {
  return impl_->scene->index();
}
Scene& Runtime::kept_scene() {
  return *impl_->kept;
}
void Runtime::on_scene_unloaded(std::function<void()> fn) {
  if (fn) impl_->unload_callbacks.push_back(std::move(fn));
}

void Runtime::run_frame(float dt, float real_dt) {
  if (!(dt >= 0.0f)) dt = 0.0f;  // also catches NaN
  if (!(real_dt >= 0.0f)) real_dt = 0.0f;
  impl_->graveyard.clear();
  in_frame_ = true;
  Impl& m = *impl_;
  m.time.begin_frame(dt, real_dt);
  m.input.begin_frame(real_dt);
  m.route_pointer();
  while (m.time.next_step()) {
    run_fixed_step();
    m.time.end_step();
  }
  m.run_starts();
  for (std::size_t i = 0, n = m.behaviours.size(); i < n; ++i) {
    Component* c = m.behaviours[i];
    if (c && !(c->unused_hooks_ & Component::kNoUpdate) && c->started_ && c->enabled_called_ &&
        !c->destroying_)
      c->update();
  }
  for (std::size_t i = 0, n = m.behaviours.size(); i < n; ++i) {
    Component* c = m.behaviours[i];
    if (c && !(c->unused_hooks_ & Component::kNoLateUpdate) && c->started_ && c->enabled_called_ &&
        !c->destroying_)
      c->late_update();
  }
  m.end_of_frame();
  in_frame_ = false;
}

// enabled_called_ is the effective enabled state kept by refresh(): no walk up the tree.
void Runtime::run_fixed_step() {
  Impl& m = *impl_;
  m.run_starts();
  for (std::size_t i = 0, n = m.steppers.size(); i < n; ++i) {
    Component* c = m.steppers[i];
    if (!c || !c->started_ || !c->enabled_called_ || c->destroying_) continue;
    c->fixed_update();
    // The mask is tested again because the bit can appear after awake() put the component on the
    // list. Dropping only nulls the entry, so the indices of this walk still hold.
    if (c->unused_hooks_ & Component::kNoFixedUpdate) m.drop_stepper(*c);
  }
  m.physics.step(m.time.fixed_delta_time());
}

// ---- lifecycle ----

void Runtime::Impl::awake(Component& c) {
  if (c.awoken_ || c.destroying_) return;
  c.awoken_ = true;
  if (Runtime* rt = current_runtime_or_null()) {
    c.slot_ = static_cast<int>(rt->impl_->behaviours.size());
    rt->impl_->behaviours.push_back(&c);
    if (!(c.unused_hooks_ & Component::kNoFixedUpdate)) {
      c.step_slot_ = static_cast<int>(rt->impl_->steppers.size());
      rt->impl_->steppers.push_back(&c);
    }
  }
  c.awake();
}

// Compares the wanted state with the last one announced and calls a hook only on a change. The
// flag flips before the hook, so a nested refresh() sees the new state. A component switched off
// and on before its start is queued twice; run_starts() skips the second entry through started_.
void Runtime::Impl::refresh(Component& c) {
  bool want = c.is_active_and_enabled();
  if (want && !c.enabled_called_) {
    c.enabled_called_ = true;
    if (!c.started_)
      if (Runtime* rt = current_runtime_or_null()) rt->impl_->start_queue.emplace_back(&c);
    c.on_enable();
  } else if (!want && c.enabled_called_) {
    c.enabled_called_ = false;
    c.on_disable();
  }
}

// Awakes the active part of the tree in one pass and enables it in a second, so on_enable() hooks
// of the second pass find their neighbours awake.
void Runtime::Impl::make_live(Object& root) {
  std::vector<Object*> objs;
  collect(root, objs, true);
  for (Object* o : objs) {
    if (!o->active_in_hierarchy()) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) awake(*o->components_[i]);
  }
  for (Object* o : objs)
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (o->components_[i]->awoken_) refresh(*o->components_[i]);
  if (Runtime* rt = current_runtime_or_null()) rt->physics().impl().flush_pending_joints();
}

void Runtime::Impl::refresh_tree(Object& root) {
  std::vector<Object*> objs;
  collect(root, objs, false);
  for (Object* o : objs)
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (o->components_[i]->awoken_) refresh(*o->components_[i]);
}

void Runtime::Impl::set_live_tree(Object& root, bool live) {
  std::vector<Object*> objs;
  collect(root, objs, false);
  for (Object* o : objs) o->live_ = live;
}

// Nulls the entry instead of erasing it, as a walk may be under way. The entry must still point at
// c, which keeps a stale slot number from wiping another component's place.
void Runtime::Impl::unregister(Component& c) {
  if (c.slot_ >= 0 && static_cast<std::size_t>(c.slot_) < behaviours.size() &&
      behaviours[static_cast<std::size_t>(c.slot_)] == &c) {
    behaviours[static_cast<std::size_t>(c.slot_)] = nullptr;
    ++behaviour_holes;
  }
  c.slot_ = -1;
  drop_stepper(c);
}

void Runtime::Impl::drop_stepper(Component& c) {
  if (c.step_slot_ >= 0 && static_cast<std::size_t>(c.step_slot_) < steppers.size() &&
      steppers[static_cast<std::size_t>(c.step_slot_)] == &c) {
    steppers[static_cast<std::size_t>(c.step_slot_)] = nullptr;
    ++stepper_holes;
  }
  c.step_slot_ = -1;
}

void Runtime::Impl::tear_down(Object& root) {
  tear_down_once(root);
  // Hooks may have put objects under the dying tree (spawned, created or moved there); they
  // are freed with it, so they go through their own teardown first.
  std::vector<Object*> objs;
  for (;;) {
    objs.clear();
    collect(root, objs, false);
    auto fresh = std::find_if(objs.begin(), objs.end(),
                              [](const Object* o) { return o->life_token()->alive; });
    if (fresh == objs.end()) break;
    tear_down_once(**fresh);
  }
}

// Works in passes over one snapshot of the tree: flag everything as dying, run on_disable() where
// enabling was announced, run on_destroy() where awake() ran, then mark dead and unregister.
// Nothing is freed here, so hooks may still follow pointers within the tree.
void Runtime::Impl::tear_down_once(Object& root) {
  std::vector<Object*> objs;
  collect(root, objs, false);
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
  Runtime* rt = current_runtime_or_null();
  for (Object* o : objs) {
    for (auto& c : o->components_) {
      c->destroying_ = true;
      c->mark_dead();
      if (rt) rt->impl_->unregister(*c);
    }
    o->live_ = false;
    o->mark_dead();
  }
}

void Runtime::Impl::mark_dead_tree(Object& root) {
  std::vector<Object*> objs;
  collect(root, objs, false);
  for (Object* o : objs) {
    for (auto& c : o->components_) {
      c->destroying_ = true;
      c->enabled_called_ = false;
      c->mark_dead();
      c->slot_ = -1;
      c->step_slot_ = -1;
    }
    o->destroying_ = true;
    o->live_ = false;
    o->mark_dead();
  }
}

// The owning list is the parent's children or, for a root, its scene's roots. Erasing the entry
// frees the object with its whole subtree, so obj must not be touched afterwards.
void Runtime::Impl::free_object(Object& obj) {
  std::vector<std::unique_ptr<Object>>* list =
      obj.parent_ ? &obj.parent_->children_ : (obj.scene_ ? &obj.scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(),
                         [&](const std::unique_ptr<Object>& p) { return p.get() == &obj; });
  if (it != list->end()) list->erase(it);
}

void Runtime::Impl::tear_down_component(Component& c) {
  c.destroying_ = true;
  if (c.enabled_called_) {
    c.enabled_called_ = false;
    c.on_disable();
  }
  if (c.awoken_ && c.life_token()->alive) c.on_destroy();
  c.mark_dead();
  if (Runtime* rt = current_runtime_or_null()) rt->impl_->unregister(c);
  Object* o = c.object_;
  if (!o) return;
  auto it = std::find_if(o->components_.begin(), o->components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != o->components_.end()) o->components_.erase(it);
}

// Makes obj a root of the kept scene, which do_load() does not tear down. World values are read
// while parent_ still stands and become the local ones: a child scaled (0.5, 1) under a parent
// scaled (2, 2) ends with (1, 2).
void Runtime::Impl::keep(Runtime& rt, Object& obj) {
  Impl& m = *rt.impl_;
  if (obj.scene_ == m.kept.get() || obj.is_destroying()) return;
  std::vector<std::unique_ptr<Object>>* list =
      obj.parent_ ? &obj.parent_->children_ : (obj.scene_ ? &obj.scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(),
                         [&](const std::unique_ptr<Object>& p) { return p.get() == &obj; });
  if (it == list->end()) return;
  bool had_parent = obj.parent_ != nullptr;
  bool was_active = obj.active_in_hierarchy();
  Vec2 wpos = obj.position();
  float wrot = obj.rotation();
  Vec2 wscale = obj.lossy_scale();
  std::unique_ptr<Object> owned = std::move(*it);
  list->erase(it);
  obj.parent_ = nullptr;
  obj.local_pos_ = wpos;
  obj.local_rot_ = wrot;
  obj.local_scale_ = wscale;
  m.kept->roots_.push_back(std::move(owned));
  std::vector<Object*> objs;
  collect(obj, objs, false);
  for (Object* o : objs) o->scene_ = m.kept.get();
  obj.on_transform_changed();
  if (!obj.live_) return;
  // An active child of an inactive parent becomes active as a root, so it now gets on_enable(),
  // and awake() if that never ran.
  if (obj.active_in_hierarchy() && !was_active) make_live(obj);
  if (had_parent) rt.physics().impl().on_reparent(obj);
}

void Runtime::Impl::run_starts() {
  // Starts may enable more components; those join the queue and start in this pass too.
  for (std::size_t i = 0; i < start_queue.size(); ++i) {
    // The pointer is copied out since start() may grow the queue. An entry that is disabled by now
    // is dropped with the clear, and refresh() queues it again at its next enable.
    Component* c = start_queue[i].get();
    if (c && !c->started_ && c->is_active_and_enabled()) {
      c->started_ = true;
      c->start();
    }
  }
  start_queue.clear();
}

// The overlay sees the pointer first, and a press it takes does not reach the world. Otherwise the
// press settles the targets, and drag and up go to them wherever the pointer has moved since.
// Holding them as Refs lets either one die in mid-press.
void Runtime::Impl::route_pointer() {
  bool taken = overlay.route_pointer();
  auto send = [](Object* o, void (Component::*hook)()) {
    if (!o || o->is_destroying()) return;
    deliver(*o, [hook](Component& c) { (c.*hook)(); });
  };
  if (input.pointer_down()) {
    pressing = false;
    pressed_object.reset();
    pressed_body_object.reset();
    Camera* cam = Camera::main();
    if (!taken && cam) {
      Vec2 world = cam->screen_to_world(input.pointer_position());
      if (Collider* col = physics.overlap_point(world)) {
        pressing = true;
        pressed_object = Ref<Object>(col->object());
        Rigidbody* rb = col->attached_rigidbody();
        // With the collider on a child of the body's object both get the events; with both on one
        // object a second target would run each hook twice.
        if (rb && &rb->object() != &col->object()) pressed_body_object = Ref<Object>(rb->object());
        send(pressed_object.get(), &Component::on_pointer_down);
        send(pressed_body_object.get(), &Component::on_pointer_down);
      }
    }
  } else if (pressing && input.pointer_held()) {
    send(pressed_object.get(), &Component::on_pointer_drag);
    send(pressed_body_object.get(), &Component::on_pointer_drag);
  }
  // Tested apart from the press, so a press and release within one frame still sends both down and
  // up.
  if (pressing && input.pointer_up()) {
    pressing = false;
    send(pressed_object.get(), &Component::on_pointer_up);
    send(pressed_body_object.get(), &Component::on_pointer_up);
    pressed_object.reset();
    pressed_body_object.reset();
  }
}

void Runtime::Impl::compact() {
  // Holes go at the end of the frame so the walks of the frame keep their indices.
  auto squeeze = [](std::vector<Component*>& list, std::size_t& holes, int Component::*slot) {
    if (holes == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
      Component* c = list[r];
      if (!c) continue;
      // For [A, null, B] the result is [A, B] and B's slot goes from 2 to 1; order is kept.
      c->*slot = static_cast<int>(w);
      list[w++] = c;
    }
    list.resize(w);
    holes = 0;
  };
  squeeze(behaviours, behaviour_holes, &Component::slot_);
  squeeze(steppers, stepper_holes, &Component::step_slot_);
}

void Runtime::Impl::end_of_frame() {
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    Doomed d = doomed[i];  // hooks may append and move the vector
    // Both handles read empty if an earlier entry took the target along, as when a parent and its
    // child are destroyed in the same frame.
    if (Object* o = d.object.get()) {
      tear_down(*o);
      free_object(*o);
    } else if (Component* c = d.component.get()) {
      tear_down_component(*c);
    }
  }
  doomed.clear();
  // Loads come after the teardown, so one requested by a destroy hook above still happens this
  // frame. One requested during do_load() itself stays pending, since this test runs once.
  if (has_pending_load) {
    has_pending_load = false;
    do_load(pending_load);
  }
  compact();
}

// Tears the old scene down, swaps in an empty one, runs the unload callbacks and the builder, then
// makes the result live. An unknown index returns before anything is touched, so the old scene
// stays.
void Runtime::Impl::do_load(int index) {
  if (loading) {
    // Asked for by a hook or builder of the load under way: it follows that one.
    pending_load = index;
    has_pending_load = true;
    return;
  }
  auto it = builders.find(index);
  if (it == builders.end()) {
    log.write(LogLevel::Error, "scene " + std::to_string(index) + " is not registered");
    return;
  }
  loading = true;
  SceneBuilder builder = it->second;  // the builder may register scenes itself
  // Destroy hooks may keep, spawn or move roots of the scene while it goes: walk handles,
  // and again over whatever they added, until every root is down.
  Scene* old = scene.get();
  for (bool again = true; again;) {
    again = false;
    std::vector<Ref<Object>> roots;
    roots.reserve(old->roots_.size());
    for (const auto& r : old->roots_)
      if (r->life_token()->alive) roots.emplace_back(r.get());
    for (const Ref<Object>& r : roots) {
      Object* o = r.get();
      if (!o || o->scene_ != old) continue;
      tear_down(*o);
      again = true;
    }
  }
  graveyard.push_back(std::move(scene));
  pressing = false;
  pressed_object.reset();
  pressed_body_object.reset();
  // The new scene exists (empty, not live yet) before the unload callbacks: code they run
  // reaches a scene, and what it creates goes live with the built scene.
  scene = std::make_unique<Scene>(index, "scene " + std::to_string(index));
  scene->live_ = false;
  // Copied because a callback may register another, which could move the vector during the walk;
  // the new one first runs at the next load.
  auto callbacks = unload_callbacks;
  for (auto& fn : callbacks) fn();
  builder(*scene);
  scene->live_ = true;
  for (std::size_t i = 0; i < scene->roots_.size(); ++i) {
    Object& root = *scene->roots_[i];
    if (root.live_) continue;
    set_live_tree(root, true);
    make_live(root);
  }
  loading = false;
}

// These look the runtime up on every call, so they follow a newer runtime as soon as it exists,
// and create the fallback if there is none.
Time& time() {
  return Runtime::current().time();
}
Input& input() {
  return Runtime::current().input();
}
Physics& physics() {
  return Runtime::current().physics();
}
Audio& audio() {
  return Runtime::current().audio();
}
Store& store() {
  return Runtime::current().store();
}
Ads& ads() {
  return Runtime::current().ads();
}
void load_scene(int index) {
  Runtime::current().load_scene(index);
}
void quit() {
  Runtime::current().quit();
}

}  // namespace engine
