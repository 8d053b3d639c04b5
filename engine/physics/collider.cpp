#include "engine/physics/collider.h"

#include <cmath>
#include <limits>

#include "engine/core/runtime_impl.h"
#include "engine/physics/physics_impl.h"

namespace engine {

namespace {

std::vector<Vec2> world_outline(const Collider& c) {
  Object::Affine m = c.object().world_matrix();
  std::vector<Vec2> pts = c.local_outline();
  for (Vec2& p : pts) p = m.apply(p);
  return pts;
}

Vec2 closest_on_segment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.length_squared();
  float t = len2 > 0.0f ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

// Even-odd rule: works for concave paths and either winding.
bool inside_polygon(const std::vector<Vec2>& poly, Vec2 p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}
}  // namespace

Collider::~Collider() = default;

void Collider::set_trigger(bool t) {
  if (def_.trigger == t) return;
  def_.trigger = t;
  // New fixtures: touching contacts end as what they were and begin again as the new kind.
  rebuild();
}

void Collider::set_friction(float f) {
  def_.friction = f;
  for (b2Fixture* fx : fixtures_) fx->SetFriction(f);
}

void Collider::set_restitution(float r) {
  def_.restitution = r;
  for (b2Fixture* fx : fixtures_) fx->SetRestitution(r);
}

Bounds Collider::bounds() const {
  if (const auto* circle = dynamic_cast<const CircleCollider*>(this)) {
    Vec2 c = object().transform_point(circle->offset());
    Vec2 s = object().lossy_scale();
    float r = circle->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
    return {{c.x - r, c.y - r}, {c.x + r, c.y + r}};
  }
  std::vector<Vec2> pts = world_outline(*this);
  if (pts.empty()) {
    Vec2 p = object().position();
    return {p, p};
  }
  Bounds b{pts[0], pts[0]};
  for (Vec2 p : pts) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

Rigidbody* Collider::attached_rigidbody() const {
  if (owner_) return owner_;
  if (!has_object()) return nullptr;
  for (const Object* o = &object(); o; o = o->parent())
    if (Rigidbody* rb = o->get_component<Rigidbody>()) return rb->enabled() ? rb : nullptr;
  return nullptr;
}

bool Collider::overlap_point(Vec2 p) const {
  if (dynamic_cast<const CircleCollider*>(this)) {
    Bounds b = bounds();
    float r = (b.max.x - b.min.x) * 0.5f;
    return distance(b.center(), p) <= r;
  }
  std::vector<Vec2> pts = world_outline(*this);
  return pts.size() >= 3 && inside_polygon(pts, p);
}

Vec2 Collider::closest_point(Vec2 p) const {
  if (overlap_point(p)) return p;
  if (dynamic_cast<const CircleCollider*>(this)) {
    Bounds b = bounds();
    float r = (b.max.x - b.min.x) * 0.5f;
    return b.center() + (p - b.center()).normalized() * r;
  }
  std::vector<Vec2> pts = world_outline(*this);
  if (pts.empty()) return object().position();
  if (pts.size() == 1) return pts[0];
  Vec2 best = pts[0];
  float best_d = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < pts.size(); ++i) {
    Vec2 q = closest_on_segment(p, pts[i], pts[(i + 1) % pts.size()]);
    float d = (q - p).length_squared();
    if (d < best_d) {
      best_d = d;
      best = q;
    }
  }
  return best;
}

void Collider::awake() {
  if (Physics::Impl* w = world_of()) w->id_of(*this);
}

void Collider::on_enable() {
  if (Physics::Impl* w = world_of()) w->attach_collider(*this);
}

void Collider::on_disable() {
  if (Physics::Impl* w = world_of()) w->detach_collider(*this);
}

void Collider::on_destroy() {
  if (Physics::Impl* w = world_of()) w->detach_collider(*this);
}

void Collider::rebuild() {
  Physics::Impl* w = world_of();
  if (!w || (!owner_ && !static_body_) || w->world.IsLocked()) return;
  w->destroy_fixtures(*this);
  w->build_fixtures(*this);
  if (owner_) w->update_mass(*owner_);
}

void BoxCollider::set_size(Vec2 s) {
  size_ = s;
  rebuild();
}

void BoxCollider::set_offset(Vec2 o) {
  offset_ = o;
  rebuild();
}

std::vector<Vec2> BoxCollider::local_outline() const {
  Vec2 h = size_ * 0.5f;
  return {offset_ + Vec2{-h.x, -h.y}, offset_ + Vec2{h.x, -h.y}, offset_ + Vec2{h.x, h.y},
          offset_ + Vec2{-h.x, h.y}};
}

void PolygonCollider::set_path(std::vector<Vec2> p) {
  path_ = std::move(p);
  rebuild();
}

void CircleCollider::set_radius(float r) {
  radius_ = r;
  rebuild();
}

std::vector<Vec2> CircleCollider::local_outline() const {
  std::vector<Vec2> out;
  constexpr int kSides = 16;
  out.reserve(kSides);
  for (int i = 0; i < kSides; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / kSides;
    out.push_back(offset_ + Vec2{std::cos(a), std::sin(a)} * radius_);
  }
  return out;
}

}  // namespace engine
