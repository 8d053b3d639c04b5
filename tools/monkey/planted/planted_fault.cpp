#include "tools/monkey/planted/planted_fault.h"

#include <cstdio>
#include <string>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

namespace planted {

namespace {

using engine::Object;
using engine::Vec2;

// The bug: a double click destroys the target but keeps a raw pointer to it, and the next
// frame reads through that pointer after the object was freed.
class StaleTarget : public engine::Component {
 public:
  engine::Ref<Object> target;

  void on_pointer_down() override {
    const float now = engine::time().real_time();
    if (now - last_down_ < 0.4f && target) {
      stale_ = target.get();
      frames_since_ = 0;
      engine::destroy(*target);
    }
    last_down_ = now;
  }
  void update() override {
    // The target is freed at the end of the frame of the click; the frame after reads it.
    if (stale_ && ++frames_since_ >= 2) {
      std::fprintf(stderr, "stale target: %s\n", stale_->name.c_str());
      stale_ = nullptr;
    }
  }

 private:
  float last_down_ = -10.0f;
  Object* stale_ = nullptr;
  int frames_since_ = 0;
};

void build(engine::Scene& s) {
  Object& cam = s.create_object("Main Camera");
  cam.tag = "MainCamera";
  cam.add_component<engine::Camera>().orthographic_size = 5.0f;

  Object& target = s.create_object("target");
  target.set_position({6.0f, 3.0f});
  target.add_component<engine::Sprite>().size = {1.0f, 1.0f};

  Object& box = s.create_object("planted_box");
  engine::RigidbodyDef def;
  def.type = engine::BodyType::Kinematic;
  box.add_component<engine::Rigidbody>(def);
  box.add_component<engine::BoxCollider>(Vec2{6.0f, 4.0f});
  auto& sprite = box.add_component<engine::Sprite>();
  sprite.size = {6.0f, 4.0f};
  sprite.color = {0.8f, 0.2f, 0.2f, 1.0f};
  box.add_component<StaleTarget>().target = target;
}

}  // namespace

void register_planted_scene(engine::Runtime& rt) {
  rt.register_scene(kPlantedScene, build);
}

}  // namespace planted
