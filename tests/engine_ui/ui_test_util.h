#pragma once
// Small fixture pieces shared by the overlay tests.
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/ui/ui.h"

namespace ui_test {

/// Writes every overlay event it receives as "<name>:<event>" into a shared list.
class Recorder : public engine::Component {
 public:
  Recorder(std::string name, std::vector<std::string>* out) : name_(std::move(name)), out_(out) {}
  void on_ui_pointer_down(const engine::ui::PointerEvent&) override { put("down"); }
  void on_ui_pointer_up(const engine::ui::PointerEvent&) override { put("up"); }
  void on_ui_click(const engine::ui::PointerEvent& e) override {
    put("click");
    last_click_time = e.click_time;
  }
  void on_ui_begin_drag(const engine::ui::PointerEvent&) override { put("begin_drag"); }
  void on_ui_drag(const engine::ui::PointerEvent&) override { put("drag"); }
  void on_ui_end_drag(const engine::ui::PointerEvent&) override { put("end_drag"); }
  void on_ui_pointer_enter(const engine::ui::PointerEvent&) override { put("enter"); }
  void on_ui_pointer_exit(const engine::ui::PointerEvent&) override { put("exit"); }
  // Presses on the collider of the object (scene routing, not the overlay).
  void on_pointer_down() override { put("scene_down"); }
  void on_pointer_up() override { put("scene_up"); }
  float last_click_time = -1.0f;

 private:
  void put(const char* what) { out_->push_back(name_ + ":" + what); }
  std::string name_;
  std::vector<std::string>* out_;
};

/// A top-level control centred at the given overlay point.
inline engine::ui::Rect& add_control(engine::Object& o, engine::Vec2 centre, engine::Vec2 size) {
  return o.add_component<engine::ui::Rect>(
      engine::ui::RectDef{.anchor = {0.0f, 0.0f}, .offset = centre, .size = size});
}

/// Overlay point (1280x720 screen, bottom-left origin) to screen pixel (top-left origin).
inline engine::Vec2 px(engine::Vec2 overlay) {
  return {overlay.x, 720.0f - overlay.y};
}

/// Presses at a, moves to b in `steps` frames, releases there.
inline void drag(engine::testing::Harness& h, engine::Vec2 a, engine::Vec2 b, int steps = 8) {
  h.pointer_to(a);
  h.frame();
  h.press();
  h.frame();
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    h.pointer_to(a + (b - a) * t);
    h.frame();
  }
  h.release();
  h.frame();
}

inline void tap(engine::testing::Harness& h, engine::Vec2 p) {
  h.pointer_to(p);
  h.press();
  h.frame();
  h.release();
  h.frame();
}

}  // namespace ui_test
