/*
 * Reacts to the pointer events Overlay sends to buttons, scroll views and joysticks. Drags arrive
 * in screen pixels and are converted to overlay units, then move a scroll view's content or set a
 * joystick's value and knob. Content and knob are each the first direct child with a Rect, so
 * child order matters.
 */
#include <algorithm>

#include "engine/core/stage.h"
#include "engine/ui/ui.h"

namespace engine::ui {

namespace {
float overlay_scale() {
  const Overlay* ov = Stage::current_service<Overlay>();
  return ov ? ov->scale() : 1.0f;
}

Rect* first_child_rect(const Object& o) {
  for (const auto& ch : o.children())
    if (Rect* r = ch->get_component<Rect>()) return r;
  return nullptr;
}
}  // namespace

void Button::click() {
  // A listener may add listeners or destroy the button: walk a copy.
  auto listeners = on_click;
  for (auto& fn : listeners)
    if (fn) fn();
}

// Disabled wins over pressed, since a press sets pressed_ even when interactable is false.
Color Button::current_color() const {
  if (!interactable) return disabled_color;
  return pressed_ ? pressed_color : normal_color;
}

void Button::on_ui_pointer_down(const PointerEvent&) {
  pressed_ = true;
}
void Button::on_ui_pointer_up(const PointerEvent&) {
  pressed_ = false;
}

// The interactable check sits here, not in click(), so a direct click() runs the listeners
// regardless.
void Button::on_ui_click(const PointerEvent&) {
  if (interactable && is_active_and_enabled()) click();
}

void ScrollView::scroll_by(Vec2 delta) {
  if (!horizontal) delta.x = 0.0f;
  if (!vertical) delta.y = 0.0f;
  Rect* view = get_component<Rect>();
  Rect* content = first_child_rect(object());
  if (!view || !content) return;
  RectArea v = view->overlay_rect();
  RectArea c = content->overlay_rect();
  // Range of moves that keep a larger content covering the view, or a smaller one inside it.
  auto clamp_axis = [](float d, float vmin, float vmax, float cmin, float cmax) {
    // The two moves that align the edges; which is smaller depends on the content's size. With a
    // view of 0..100, content at -200..100 may move 0..200, and content at 20..60 may move
    // -20..40.
    float a = vmax - cmax, b = vmin - cmin;
    return std::clamp(d, std::min(a, b), std::max(a, b));
  };
  delta.x = clamp_axis(delta.x, v.min.x, v.max.x, c.min.x, c.max.x);
  delta.y = clamp_axis(delta.y, v.min.y, v.max.y, c.min.y, c.max.y);
  Vec2 s = object().lossy_scale() * (view ? view->layout_scale() : 1.0f);
  // Offsets are in local units: at scale 2, a move of 10 overlay units adds 5. A zero scale skips
  // the division.
  content->offset += Vec2{s.x != 0.0f ? delta.x / std::fabs(s.x) : delta.x,
                          s.y != 0.0f ? delta.y / std::fabs(s.y) : delta.y};
  scroll += delta;
}

void ScrollView::on_ui_drag(const PointerEvent& e) {
  float s = overlay_scale();
  // Screen y grows downwards, overlay y upwards.
  scroll_by({e.delta.x / s, -e.delta.y / s});
}

void Joystick::follow(Vec2 screen) {
  Rect* r = get_component<Rect>();
  if (!r || radius <= 0.0f) return;
  const Overlay* ov = Stage::current_service<Overlay>();
  Vec2 o = ov ? ov->screen_to_overlay(screen) : screen;
  RectArea a = r->overlay_rect();
  // With radius 50 at scale 1, a pointer 30 units right of centre gives 0.6; at 80 the length is
  // cut to 1.
  Vec2 v = (o - (a.min + a.max) * 0.5f) / (radius * r->layout_scale());
  float len = v.length();
  value_ = len > 1.0f ? v / len : v;
  place_knob();
}

void Joystick::place_knob() {
  if (Rect* knob = first_child_rect(object())) knob->offset = value_ * radius;
}

void Joystick::on_ui_pointer_down(const PointerEvent& e) {
  follow(e.position);
}
void Joystick::on_ui_drag(const PointerEvent& e) {
  follow(e.position);
}
void Joystick::reset() {
  value_ = {};
  place_knob();
}

void Joystick::on_ui_pointer_up(const PointerEvent&) {
  reset();
}

}  // namespace engine::ui
