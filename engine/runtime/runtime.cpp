#include "engine/runtime/runtime.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdio>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime_impl.h"

namespace engine {

namespace {

// What the player sees on top is what the pointer takes: the highest sprite order.
int pointer_order(const Collider& c) {
  const Sprite* s = c.object().get_component<Sprite>();
  return s ? s->order : INT_MIN;
}

}  // namespace

Runtime* current_runtime_or_null() {
  Stage* st = Stage::current();
  return st ? st->runtime : nullptr;
}

Runtime::Runtime() : impl_(std::make_unique<Impl>()) {
  impl_->stage.runtime = this;
  impl_->audio = std::make_unique<RecordingAudio>();
  impl_->store = std::make_unique<MemoryStore>();
  impl_->ads = std::make_unique<FakeAds>();
  impl_->physics.attach(impl_->stage);
  wire_services();
  Settings& st = impl_->stage.settings;
  st.writer = [this](const std::string& key, int value) {
    if (!impl_->store->set(key, value))
      impl_->stage.log.write(LogLevel::Warning, "setting " + key + " could not be stored");
  };
  st.changed = [this] { impl_->audio->retune(impl_->stage.settings); };
}

void Runtime::wire_services() {
  // Services reach each other and the runtime only through their stage.
  Stage& st = impl_->stage;
  st.set_service<Input>(&impl_->input);
  st.set_service<Audio>(impl_->audio.get());
  st.set_service<ui::Overlay>(&impl_->overlay);
  st.set_service<ScreenLayer>(&impl_->overlay);
  st.set_service<CameraList>(&impl_->cameras);
  st.queries.screen_size = [this] {
    return Vec2{static_cast<float>(screen_width), static_cast<float>(screen_height)};
  };
  st.queries.gravity = [this] { return impl_->physics.gravity(); };
}

Runtime::~Runtime() {
  // Scenes go before the services they use; no game hook runs.
  impl_->stage.clear();
  impl_->graveyard.clear();
}

Runtime::Bind::Bind(Runtime& rt) : use_(std::make_unique<Stage::Use>(rt.impl_->stage)) {}
Runtime::Bind::~Bind() = default;

Runtime& Runtime::current() {
  if (Runtime* rt = current_runtime_or_null()) return *rt;
  // Game code reached the engine outside a frame with no runtime bound: a programming error.
  // A release build says so and never crashes.
  assert(!"engine used outside a frame with no runtime bound (engine::Runtime::Bind)");
  static Runtime* fallback = [] {
    std::fprintf(stderr, "[error] engine used with no runtime alive; using an idle one\n");
    return new Runtime();
  }();
  return *fallback;
}

bool Runtime::has_current() {
  return current_runtime_or_null() != nullptr;
}

Time& Runtime::time() {
  return impl_->stage.time;
}
Input& Runtime::input() {
  return impl_->input;
}
Physics& Runtime::physics() {
  return impl_->physics;
}
Log& Runtime::log() {
  return impl_->stage.log;
}
Random& Runtime::random() {
  return impl_->stage.random;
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
  if (!a) return;
  impl_->audio = std::move(a);
  impl_->stage.set_service<Audio>(impl_->audio.get());
}
void Runtime::set_store(std::unique_ptr<Store> s) {
  if (!s) return;
  impl_->store = std::move(s);
  const Store& store = *impl_->store;
  impl_->stage.settings.load(
      [&store](const std::string& key) -> std::optional<int> {
        if (!store.has(key)) return std::nullopt;
        return store.get(key);
      },
      impl_->stage.log);
}
Settings& Runtime::settings() {
  return impl_->stage.settings;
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

void Runtime::load_scene(int index) {
  Stage::Use use(impl_->stage);
  if (in_frame_ || impl_->loading) {
    impl_->pending_load = index;
    impl_->has_pending_load = true;
    return;
  }
  impl_->do_load(index);
  // Loads asked for while that one ran (a builder or a destroy hook), bounded so that two
  // scenes asking for each other cannot hang the caller.
  for (int n = 0; impl_->has_pending_load && n < 8; ++n) {
    impl_->has_pending_load = false;
    impl_->do_load(impl_->pending_load);
  }
}

Scene& Runtime::scene() {
  return *impl_->stage.scene;
}
int Runtime::scene_index() const {
  return impl_->stage.scene->index();
}
Scene& Runtime::kept_scene() {
  return *impl_->stage.kept;
}
void Runtime::on_scene_unloading(std::function<void()> fn) {
  if (fn) impl_->unloading_callbacks.push_back(std::move(fn));
}

void Runtime::on_scene_unloaded(std::function<void()> fn) {
  if (fn) impl_->unload_callbacks.push_back(std::move(fn));
}

Collider* Runtime::collider_under(Vec2 world) const {
  return impl_->physics.overlap_point(world, &pointer_order);
}

void Runtime::run_frame(float dt, float real_dt) {
  if (!(dt >= 0.0f)) dt = 0.0f;  // also catches NaN
  if (!(real_dt >= 0.0f)) real_dt = 0.0f;
  Stage::Use use(impl_->stage);
  impl_->graveyard.clear();
  in_frame_ = true;
  Impl& m = *impl_;
  m.stage.time.begin_frame(dt, real_dt);
  m.input.begin_frame(real_dt);
  // Whatever is due to start does so before its first pointer or UI event.
  m.stage.run_starts();
  m.route_pointer();
  while (m.stage.time.next_step()) {
    run_fixed_step();
    m.stage.time.end_step();
  }
  m.stage.run_starts();
  m.stage.run_updates();
  m.stage.run_late_updates();
  m.end_of_frame();
  in_frame_ = false;
}

void Runtime::run_fixed_step() {
  Stage::Use use(impl_->stage);
  Impl& m = *impl_;
  m.stage.run_starts();
  m.stage.run_fixed_updates();
  m.physics.step(m.stage.time.fixed_delta_time());
}

void Runtime::Impl::route_pointer() {
  bool taken = overlay.route_pointer();
  auto send = [](Object* o, void (Component::*hook)()) {
    if (!o || o->is_destroying()) return;
    Stage::deliver(*o, [hook](Component& c) { (c.*hook)(); });
  };
  if (input.pointer_down()) {
    pressing = false;
    pressed_object.reset();
    pressed_body_object.reset();
    Camera* cam = Camera::main();
    if (!taken && cam) {
      Vec2 world = cam->screen_to_world(input.pointer_position());
      if (Collider* col = physics.overlap_point(world, &pointer_order)) {
        pressing = true;
        pressed_object = Ref<Object>(col->object());
        Rigidbody* rb = col->attached_rigidbody();
        if (rb && &rb->object() != &col->object()) pressed_body_object = Ref<Object>(rb->object());
        send(pressed_object.get(), &Component::on_pointer_down);
        send(pressed_body_object.get(), &Component::on_pointer_down);
      }
    }
  } else if (pressing && input.pointer_held()) {
    send(pressed_object.get(), &Component::on_pointer_drag);
    send(pressed_body_object.get(), &Component::on_pointer_drag);
  }
  if (pressing && input.pointer_up()) {
    pressing = false;
    send(pressed_object.get(), &Component::on_pointer_up);
    send(pressed_body_object.get(), &Component::on_pointer_up);
    pressed_object.reset();
    pressed_body_object.reset();
  }
}

void Runtime::Impl::end_of_frame() {
  stage.run_destroys();
  if (has_pending_load) {
    has_pending_load = false;
    do_load(pending_load);
  }
  stage.compact();
}

void Runtime::Impl::do_load(int index) {
  if (loading) {
    // Asked for by a hook or builder of the load under way: it follows that one.
    pending_load = index;
    has_pending_load = true;
    return;
  }
  auto it = builders.find(index);
  if (it == builders.end()) {
    stage.log.write(LogLevel::Error, "scene " + std::to_string(index) + " is not registered");
    return;
  }
  loading = true;
  SceneBuilder builder = it->second;  // the builder may register scenes itself
  auto unloading = unloading_callbacks;
  for (auto& fn : unloading) fn();
  // Destroy hooks may keep, spawn or move roots of the scene while it goes: walk handles,
  // and again over whatever they added, until every root is down.
  Scene* old = stage.scene.get();
  for (bool again = true; again;) {
    again = false;
    std::vector<Ref<Object>> roots;
    roots.reserve(old->roots_.size());
    for (const auto& r : old->roots_)
      if (r->is_alive()) roots.emplace_back(r.get());
    for (const Ref<Object>& r : roots) {
      Object* o = r.get();
      if (!o || o->scene_ != old) continue;
      Stage::tear_down(*o);
      again = true;
    }
  }
  graveyard.push_back(std::move(stage.scene));
  pressing = false;
  pressed_object.reset();
  pressed_body_object.reset();
  // The new scene exists (empty, not live yet) before the unload callbacks: code they run
  // reaches a scene, and what it creates goes live with the built scene.
  stage.scene = std::make_unique<Scene>(index, "scene " + std::to_string(index), &stage);
  Scene* scene = stage.scene.get();
  scene->live_ = false;
  auto callbacks = unload_callbacks;
  for (auto& fn : callbacks) fn();
  builder(*scene);
  scene->live_ = true;
  // A root may move to the kept scene in its own awake: walk handles, not indices.
  std::vector<Ref<Object>> built;
  built.reserve(scene->roots_.size());
  for (const auto& r : scene->roots_) built.emplace_back(r.get());
  for (const Ref<Object>& r : built) {
    Object* root = r.get();
    if (!root || root->live_) continue;
    Stage::set_live_tree(*root, true);
    Stage::make_live(*root);
  }
  loading = false;
}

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
