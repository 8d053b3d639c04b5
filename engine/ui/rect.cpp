#include <algorithm>
#include <cmath>

#include "engine/core/stage.h"
#include "engine/ui/ui.h"

namespace engine::ui {

namespace {

// Controls are placed on the current runtime's overlay; without a runtime, on a default one.
const Overlay& current_overlay() {
  static const Overlay fallback;
  const Overlay* ov = Stage::current_service<Overlay>();
  return ov ? *ov : fallback;
}

Vec2 abs_scale(const Object& o) {
  Vec2 s = o.lossy_scale();
  return {std::fabs(s.x), std::fabs(s.y)};
}

Vec2 mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

// The parent's rectangle relative to its pivot, and the pivot's overlay position and scale.
struct ParentFrame {
  RectArea area;
  Vec2 origin;
  Vec2 scale{1.0f, 1.0f};
};

// True when the control and every control above it fill their parents: it covers the screen.
bool covers_screen(const Rect* r) {
  for (; r; r = r->parent_rect())
    if (!r->fill_parent) return false;
  return true;
}

ParentFrame parent_frame(const Rect& r) {
  ParentFrame f;
  const Overlay& ov = current_overlay();
  Rect* p = r.parent_rect();
  // What covers the screen reaches its edges; what is placed on the screen, or on a control
  // covering it, keeps inside the safe area.
  const bool safe = !r.fill_parent && covers_screen(p);
  if (p) {
    f.area = p->rect();
    f.origin = p->overlay_position();
    f.scale = abs_scale(p->object());
    if (safe) {
      const RectArea full{{0.0f, 0.0f}, ov.size()}, in = ov.safe_area();
      const Vec2 s{f.scale.x != 0.0f ? f.scale.x : 1.0f, f.scale.y != 0.0f ? f.scale.y : 1.0f};
      f.area.min = f.area.min + Vec2{(in.min.x - full.min.x) / s.x, (in.min.y - full.min.y) / s.y};
      f.area.max = f.area.max - Vec2{(full.max.x - in.max.x) / s.x, (full.max.y - in.max.y) / s.y};
    }
  } else {
    f.area = r.fill_parent ? RectArea{{0.0f, 0.0f}, ov.size()} : ov.safe_area();
  }
  return f;
}

// A control that fills its parent hangs from the parent's centre by its own centre.
constexpr Vec2 kCentre{0.5f, 0.5f};

Vec2 anchor_point(const Rect& r, const ParentFrame& f) {
  return f.area.min + mul(r.fill_parent ? kCentre : r.anchor, f.area.size());
}

Vec2 offset_of(const Rect& r) {
  return r.fill_parent ? Vec2{} : r.offset;
}

}  // namespace

RectArea Rect::rect() const {
  Vec2 s = fill_parent ? parent_frame(*this).area.size() : size;
  if (fill_height && !fill_parent)
    s.y = std::max(0.0f, parent_frame(*this).area.size().y - height_margin);
  const Vec2 p = fill_parent ? kCentre : pivot;
  return {{-p.x * s.x, -p.y * s.y}, {(1.0f - p.x) * s.x, (1.0f - p.y) * s.y}};
}

Vec2 Rect::local_position() const {
  return anchor_point(*this, parent_frame(*this)) + offset_of(*this);
}

void Rect::set_local_position(Vec2 p) {
  offset = p - anchor_point(*this, parent_frame(*this));
}

Vec2 Rect::overlay_position() const {
  ParentFrame f = parent_frame(*this);
  return f.origin + mul(f.scale, anchor_point(*this, f) + offset_of(*this));
}

RectArea Rect::overlay_rect() const {
  Vec2 pos = overlay_position();
  Vec2 s = abs_scale(object());
  RectArea local = rect();
  return {pos + mul(local.min, s), pos + mul(local.max, s)};
}

Vec2 Rect::screen_position() const {
  return current_overlay().overlay_to_screen(overlay_position());
}

void Rect::set_screen_position(Vec2 screen) {
  ParentFrame f = parent_frame(*this);
  Vec2 o = current_overlay().screen_to_overlay(screen) - f.origin;
  Vec2 local{f.scale.x != 0.0f ? o.x / f.scale.x : o.x, f.scale.y != 0.0f ? o.y / f.scale.y : o.y};
  set_local_position(local);
}

bool Rect::contains_screen_point(Vec2 screen) const {
  Vec2 o = current_overlay().screen_to_overlay(screen);
  RectArea a = overlay_rect();
  return o.x >= a.min.x && o.x <= a.max.x && o.y >= a.min.y && o.y <= a.max.y;
}

Rect* Rect::parent_rect() const {
  for (Object* o = object().parent(); o; o = o->parent())
    if (Rect* r = o->get_component<Rect>()) return r;
  return nullptr;
}

}  // namespace engine::ui
