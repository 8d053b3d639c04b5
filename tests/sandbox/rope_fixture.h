#pragma once
// The sandbox fixture with a scene area that routes presses to the camera controller, as the
// maps have, and a rope template of width 0.2 for the drawer.
#include <vector>

#include "engine/render/sprite.h"
#include "sandbox/rope_build.h"
#include "sandbox/rope_line.h"
#include "sandbox_fixture.h"

class RopeScene : public SandboxScene {
 public:
  static constexpr float kWidth = 0.2f;

  void SetUp() override {
    SandboxScene::SetUp();
    engine::Object& area = h.create("SceneArea", &canvas->object());
    auto& rect = area.add_component<engine::ui::Rect>();
    rect.size = {1280.0f, 720.0f};
    rect.passes_to_scene = true;
    auto& trigger = area.add_component<engine::ui::EventTrigger>();
    engine::Ref<cam_controll> cc_ref(cc);
    trigger.pointer_down = [cc_ref](const engine::ui::PointerEvent& e) {
      if (cc_ref) cc_ref->OnPointerDown(e);
    };
    trigger.pointer_up = [cc_ref](const engine::ui::PointerEvent& e) {
      if (cc_ref) cc_ref->OnPointerUp(e);
    };
    drawer->lineTemplate.push_back({"rope", build_rope, {}, {}});
    h.frame();
  }

  static void build_rope(engine::Object& root) {
    RopeDef def;
    def.body.mass = 0.2f;
    def.body.gravity_scale = 0.0f;
    def.width = kWidth;
    ::build_rope(root, def);
  }

  /// Press on a world point, drag through the points (a frame each), release.
  void stroke(engine::Vec2 from, const std::vector<engine::Vec2>& through) {
    press_at(from);
    for (engine::Vec2 p : through) drag_to(p);
    release();
  }
  /// Draws a finished rope from the item at `from` to `to`, starting 0.3 up the way.
  rope_line* rope_from(engine::Vec2 from, engine::Vec2 to) {
    const std::size_t before = drawer->ropes_.size();
    stroke(from, {from + (to - from).normalized() * 0.3f, to});
    if (drawer->ropes_.size() != before + 1) return nullptr;
    return drawer->ropes_.back().get();
  }
  [[nodiscard]] int ropes_in_scene() {
    return static_cast<int>(engine::find_objects_of_type<rope_line>(true).size());
  }
};
