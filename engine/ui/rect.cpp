#include <algorithm>
#include <cmath>

#include "engine/core/settings.h"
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
    f.scale = abs_scale(p->object()) * p->layout_scale();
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

const Settings& current_settings() {
  static const Settings fallback;
  Stage* st = Stage::current();
  return st ? st->settings : fallback;
}

// How the player's layout settings place a control that hangs from the screen itself: larger
// by the control size (never past the screen), and mirrored left to right when left-handed.
// The controls inside it move with it and keep their own layout, so texts, sliders and sticks
// still read left to right.
struct Placement {
  float k = 1.0f;
  bool mirror = false;
};

Placement placement_of(const Rect& r, const ParentFrame& f) {
  if (!r.screen_placed()) return {};
  const Settings& s = current_settings();
  Placement pl;
  pl.mirror = s.left_handed();
  // Fingers need their size whatever the screen; the setting grows controls only where
  // there is room.
  const float touch = current_overlay().touch_scale();
  pl.k = s.control_scale() * touch;
  if (pl.k != touch) {
    const Vec2 own = mul(r.size, abs_scale(r.object()));
    const Vec2 room = mul(f.area.size(), f.scale);
    float fit = pl.k;
    if (own.x > 0.0f) fit = std::min(fit, room.x / own.x);
    if (own.y > 0.0f) fit = std::min(fit, room.y / own.y);
    pl.k = std::max(touch, fit);
  }
  return pl;
}

// The mirror of a pivot x in the parent's frame, so that the whole rectangle is mirrored
// about the parent's centre; its own inverse.
float mirror_x(const Rect& r, const ParentFrame& f, const Placement& pl, float x) {
  const float cx = (f.area.min.x + f.area.max.x) * 0.5f;
  const float w =
      f.scale.x != 0.0f ? r.size.x * abs_scale(r.object()).x * pl.k / f.scale.x : r.size.x * pl.k;
  return 2.0f * cx - x + (2.0f * r.pivot.x - 1.0f) * w;
}

Vec2 anchor_point(const Rect& r, const ParentFrame& f) {
  // For a 200x100 parent with a centred pivot the area runs from (-100, -50) to (100, 50), so
  // anchor (1, 0) gives (100, -50).
  return f.area.min + mul(r.fill_parent ? kCentre : r.anchor, f.area.size());
}

Vec2 offset_of(const Rect& r) {
  return r.fill_parent ? Vec2{} : r.offset;
}

// The pivot in the parent's frame, as laid out.
Vec2 placed(const Rect& r, const ParentFrame& f) {
  const Placement pl = placement_of(r, f);
  Vec2 p = anchor_point(r, f) + offset_of(r) * pl.k;
  if (pl.mirror) p.x = mirror_x(r, f, pl, p.x);
  return p;
}

}  // namespace

Rect::Rect(const RectDef& def)
    : anchor(def.anchor),
      pivot(def.pivot),
      offset(def.offset),
      size(def.size),
      fill_parent(def.fill_parent),
      fill_height(def.fill_height),
      height_margin(def.height_margin),
      raycast_target(def.raycast_target),
      passes_to_scene(def.passes_to_scene),
      sorting_order(def.sorting_order),
      follows_layout(def.follows_layout) {}

RectArea Rect::rect() const {
  Vec2 s = fill_parent ? parent_frame(*this).area.size() : size;
  if (fill_height && !fill_parent) {
    // Grown for fingers, the bar and its margin still span the parent.
    const float k = screen_placed() ? current_overlay().touch_scale() : 1.0f;
    s.y = std::max(0.0f, parent_frame(*this).area.size().y / k - height_margin);
  }
  const Vec2 p = fill_parent ? kCentre : pivot;
  return {{-p.x * s.x, -p.y * s.y}, {(1.0f - p.x) * s.x, (1.0f - p.y) * s.y}};
}

bool Rect::screen_placed() const {
  if (fill_parent || !follows_layout) return false;
  for (const Rect* p = parent_rect(); p; p = p->parent_rect())
    if (!p->fill_parent || !p->follows_layout) return false;
  return true;
}

float Rect::layout_scale() const {
  for (const Rect* r = this; r; r = r->parent_rect())
    if (r->screen_placed()) return placement_of(*r, parent_frame(*r)).k;
  return 1.0f;
}

bool current_touch_layout() {
  return current_overlay().touch_layout();
}

Vec2 Rect::local_position() const {
  return placed(*this, parent_frame(*this));
}

void Rect::set_local_position(Vec2 p) {
  const ParentFrame f = parent_frame(*this);
  const Placement pl = placement_of(*this, f);
  if (pl.mirror) p.x = mirror_x(*this, f, pl, p.x);
  offset = (p - anchor_point(*this, f)) / pl.k;
}

Vec2 Rect::overlay_position() const {
  ParentFrame f = parent_frame(*this);
  return f.origin + mul(f.scale, placed(*this, f));
}

RectArea Rect::overlay_rect() const {
  Vec2 pos = overlay_position();
  Vec2 s = abs_scale(object()) * layout_scale();
  RectArea local = rect();
  return {pos + mul(local.min, s), pos + mul(local.max, s)};
}

Vec2 Rect::screen_position() const {
  return current_overlay().overlay_to_screen(overlay_position());
}

void Rect::set_screen_position(Vec2 screen) {
  ParentFrame f = parent_frame(*this);
  Vec2 o = current_overlay().screen_to_overlay(screen) - f.origin;
  // A zero parent scale cannot be undone, so that axis is taken unscaled.
  Vec2 local{f.scale.x != 0.0f ? o.x / f.scale.x : o.x, f.scale.y != 0.0f ? o.y / f.scale.y : o.y};
  set_local_position(local);
}

bool Rect::contains_screen_point(Vec2 screen) const {
  Vec2 o = current_overlay().screen_to_overlay(screen);
  RectArea a = overlay_rect();
  return o.x >= a.min.x && o.x <= a.max.x && o.y >= a.min.y && o.y <= a.max.y;
}

Rect* Rect::parent_rect() const {
  // Objects without a Rect are skipped, so plain grouping objects may stand between controls.
  for (Object* o = object().parent(); o; o = o->parent())
    if (Rect* r = o->get_component<Rect>()) return r;
  return nullptr;
}

}  // namespace engine::ui
