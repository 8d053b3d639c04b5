#include "engine/testing/harness.h"

#include "engine/core/random.h"

namespace engine::testing {

// A zero or negative frame time falls back to 1/60 s; otherwise run_for() would add nothing per
// pass and never end.
Harness::Harness(float frame_dt, std::uint64_t seed)
    : frame_dt_(frame_dt > 0.0f ? frame_dt : 1.0f / 60.0f) {
  auto audio = std::make_unique<RecordingAudio>();
  auto store = std::make_unique<MemoryStore>();
  auto ads = std::make_unique<FakeAds>();
  // Bare pointers are taken before the moves below hand ownership to the runtime; they serve the
  // typed accessors.
  audio_ = audio.get();
  store_ = store.get();
  ads_ = ads.get();
  rt_.set_audio(std::move(audio));
  rt_.set_store(std::move(store));
  rt_.set_ads(std::move(ads));
  rt_.random().seed(seed);
  rt_.log().sink = [this](const LogLine& line) { log_.push_back(line); };
}

Harness::~Harness() {
  // log_ is declared after rt_ and so destroyed first; a line logged during the runtime's teardown
  // must not reach it.
  rt_.log().sink = nullptr;
}

Object& Harness::create(const std::string& name, Object* parent) {
  return rt_.scene().create_object(name, parent);
}

Camera& Harness::add_camera(Vec2 position, float size) {
  Object& o = create("Main Camera");
  o.tag = "MainCamera";
  o.set_position(position);
  Camera& cam = o.add_component<Camera>();
  cam.orthographic_size = size;
  return cam;
}

void Harness::frame(int n) {
  for (int i = 0; i < n; ++i) rt_.run_frame(frame_dt_, frame_dt_);
}

void Harness::run_for(float seconds) {
  float elapsed = 0.0f;
  // The small slack keeps a rounding shortfall in the sum from costing an extra frame.
  while (elapsed + 1e-6f < seconds) {
    frame();
    elapsed += frame_dt_;
  }
}

void Harness::pointer_to(Vec2 screen) {
  rt_.input().feed_pointer_move(screen);
}
void Harness::press() {
  rt_.input().feed_pointer_button(true);
}
void Harness::release() {
  rt_.input().feed_pointer_button(false);
}

void Harness::pointer_to_world(Vec2 world) {
  // Without a main camera the pointer stays where it was.
  if (Camera* cam = Camera::main()) pointer_to(cam->world_to_screen(world));
}

void Harness::touch(int id, TouchPhase phase, Vec2 screen) {
  rt_.input().feed_touch(id, phase, screen);
}
void Harness::key(const std::string& name, bool down) {
  rt_.input().feed_key(name, down);
}
void Harness::wheel(float dy) {
  rt_.input().feed_wheel(dy);
}

bool Harness::logged(const std::string& text) const {
  return log_count(text) > 0;
}

int Harness::log_count(const std::string& text) const {
  int n = 0;
  for (const auto& l : log_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine::testing
