/*
 * Ties collider components to Box2D fixtures and answers shape queries in world space. Attaching
 * picks the nearest active rigid body, or makes a static body for the collider alone, then bakes
 * the shape into that body's frame. Friction, restitution and group change live fixtures in place,
 * while shape and trigger changes rebuild them. Queries work from the object's current matrix and
 * the shape settings, not from the fixtures. Box2D forbids structural changes during a step, so
 * attach, detach and rebuild return early while the world is locked.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/stage.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/polygon.h"

namespace engine {

namespace {

std::vector<Vec2> world_outline(const Collider& c) {
  Object::Affine m = c.object().world_matrix();
  std::vector<Vec2> pts = c.local_outline();
  for (Vec2& p : pts) p = m.apply(p);
  return pts;
}

// Projects p on the line and clamps to the ends: for a (0,0), b (4,0) and p (6,3), t is 24/16,
// clamped to 1, which gives (4,0). A segment of zero length gives a, without dividing by zero.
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
    // The first test passes when the edge's ends lie on different sides of p's height, so a
    // horizontal edge never reaches the division. Each crossing to the right of p flips the
    // answer.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}
}  // namespace

Collider::~Collider() = default;

void Collider::set_trigger(bool t) {
  if (def_.trigger == t) return;
  def_.trigger = t;
  // New fixtures: a touching contact that stays the same kind goes on; one that changes
  // kind ends as what it was and begins again as the new kind.
  rebuild();
}

void Collider::set_friction(float f) {
  def_.friction = f;
  for (b2Fixture* fx : fixtures_) fx->SetFriction(f);
}

void Collider::set_group(int group) {
  // Clamped before the comparison, so setting 40000 twice stores 32767 once and the second call
  // returns early.
  group = std::clamp(group, -32768, 32767);  // Box2D keeps it in 16 bits
  if (def_.group == group) return;
  def_.group = group;
  for (b2Fixture* fx : fixtures_) {
    b2Filter f = fx->GetFilterData();
    f.groupIndex = static_cast<int16>(group);
    fx->SetFilterData(f);  // refilters its contacts
  }
}

void Collider::set_restitution(float r) {
  def_.restitution = r;
  for (b2Fixture* fx : fixtures_) fx->SetRestitution(r);
}

Bounds Collider::bounds() const {
  // The 16-sided outline would cut inside the true circle, so the radius is used directly. The
  // larger scale wins: radius 0.5 under scale (2, -3) becomes 1.5, by the same rule as the
  // fixture.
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
  // An attached collider answers from its stored owner. Otherwise the parents are searched, and
  // the first body found decides: a disabled one gives nullptr.
  if (owner_) return owner_;
  if (!has_object()) return nullptr;
  for (const Object* o = &object(); o; o = o->parent())
    if (Rigidbody* rb = o->get_component<Rigidbody>()) return rb->enabled() ? rb : nullptr;
  return nullptr;
}

bool Collider::overlap_point(Vec2 p) const {
  if (dynamic_cast<const CircleCollider*>(this)) {
    Bounds b = bounds();
    // A circle's bounds are a square, so half the width is the radius with scale already applied.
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
    // The centre itself counts as inside and was returned above, so the direction here has a
    // length.
    return b.center() + (p - b.center()).normalized() * r;
  }
  std::vector<Vec2> pts = world_outline(*this);
  if (pts.empty()) return object().position();
  if (pts.size() == 1) return pts[0];
  Vec2 best = pts[0];
  float best_d = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // The modulo closes the path from the last point back to the first. With two points the same
    // segment is tested twice, which changes nothing.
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
  // Takes the id before the collider is enabled; attach_collider asks again and gets the same one.
  if (Physics::Impl* w = world_of(*this)) w->id_of(*this);
}

void Collider::on_enable() {
  if (Physics::Impl* w = world_of(*this)) w->attach_collider(*this);
}

void Collider::on_disable() {
  if (Physics::Impl* w = world_of(*this)) w->detach_collider(*this);
}

void Collider::on_destroy() {
  if (Physics::Impl* w = world_of(*this)) w->detach_collider(*this);
}

void Collider::rebuild() {
  Physics::Impl* w = world_of(*this);
  // With no body yet, the setter's new value just stays in the fields, and attach_collider builds
  // from it later.
  if (!w || (!owner_ && !static_body_) || w->world.IsLocked()) return;
  w->rebuild_fixtures(*this);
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
  // The corners lie on the circle, 22.5 degrees apart. Fixtures use a real circle shape instead of
  // this outline.
  constexpr int kSides = 16;
  out.reserve(kSides);
  for (int i = 0; i < kSides; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / kSides;
    out.push_back(offset_ + Vec2{std::cos(a), std::sin(a)} * radius_);
  }
  return out;
}

// Box2D side of the collider.

std::uint32_t Physics::Impl::id_of(Collider& c) {
  // Zero means no id yet. Once given, the id survives detaching and attaching again.
  if (c.id_ == 0) c.id_ = next_collider_id++;
  return c.id_;
}

// ---------------------------------------------------------------------------------------
// Colliders

Rigidbody* Physics::Impl::nearest_body(const Collider& c, bool& waiting) const {
  waiting = false;
  for (const Object* o = &c.object(); o; o = o->parent_) {
    for (const auto& comp : o->components_) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      // Bodies being destroyed or inactive are passed over, so the collider can join one higher
      // up.
      if (!rb || rb->destroying_ || !rb->is_active_and_enabled()) continue;
      if (!rb->body_) waiting = true;  // its on_enable is about to run and adopt us
      return rb;
    }
  }
  return nullptr;
}

// Gives the map from shape space to body space as x' = out[0]x + out[2]y + out[4] and y' = out[1]x
// + out[3]y + out[5]. A Box2D body has no scale, so the object's scale stays in this matrix and
// ends up in the vertices.
void Physics::Impl::relative_matrix(const Collider& c, float out[6]) const {
  Object::Affine m = c.object().world_matrix();
  b2Transform xf;
  if (c.owner_ && c.owner_->body_)
    xf = c.owner_->body_->GetTransform();
  else if (c.static_body_)
    xf = c.static_body_->GetTransform();
  else
    xf.Set(to_b2(c.object().position()), c.object().rotation() * kDeg2Rad);
  float cs = xf.q.c, sn = xf.q.s;
  // Body frame inverse (rotate by -angle) times the collider's world matrix.
  out[0] = cs * m.a + sn * m.b;
  out[1] = -sn * m.a + cs * m.b;
  out[2] = cs * m.c + sn * m.d;
  out[3] = -sn * m.c + cs * m.d;
  // Example: a body at (10,0) turned 90 degrees and a collider at (10,2) give dx 0 and dy 2, so
  // the offset is (2,0), two units along the body's own x axis.
  float dx = m.tx - xf.p.x, dy = m.ty - xf.p.y;
  out[4] = cs * dx + sn * dy;
  out[5] = -sn * dx + cs * dy;
}

void Physics::Impl::build_fixtures(Collider& c) {
  b2Body* body = c.owner_ ? c.owner_->body_ : c.static_body_;
  if (!body) return;
  // The sweep caches the thinnest static shape, so it must hear of new static fixtures.
  if (body->GetType() == b2_staticBody) sweep.statics_changed();
  float m[6];
  relative_matrix(c, m);
  std::copy(m, m + 6, c.built_);
  auto xf = [&m](Vec2 v) {
    return b2Vec2(m[0] * v.x + m[2] * v.y + m[4], m[1] * v.x + m[3] * v.y + m[5]);
  };

  b2FixtureDef fd;
  fd.friction = c.def_.friction;
  fd.restitution = c.def_.restitution;
  fd.isSensor = c.def_.trigger;
  fd.filter.groupIndex = static_cast<int16>(std::clamp(c.def_.group, -32768, 32767));
  fd.density = 1.0f;
  // The fixture points back at its collider, so it has to be destroyed before the collider is.
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);

  if (auto* circle = dynamic_cast<CircleCollider*>(&c)) {
    b2CircleShape shape;
    shape.m_p = xf(circle->offset());
    // The length of each matrix column is the scale along that axis, whatever the rotation: a
    // column (0,2) gives 2. The slop below is a floor that keeps a zero radius valid.
    float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
    float sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
    shape.m_radius = std::max(circle->radius() * std::max(sx, sy), b2_linearSlop);
    fd.shape = &shape;
    c.fixtures_.push_back(body->CreateFixture(&fd));
  } else {
    // Affine maps keep convexity, so split in local space and map each piece.
    constexpr std::size_t kMax = b2_maxPolygonVertices;
    std::vector<b2Vec2> pts;
    std::vector<Vec2> mapped;
    for (const auto& piece : polygon::convex_pieces(c.local_outline(), kMax)) {
      pts.clear();
      mapped.clear();
      for (Vec2 v : piece) {
        pts.push_back(xf(v));
        // Mapped back from the Box2D point, so the check below sees the very values Set() will
        // get.
        mapped.push_back(from_b2(pts.back()));
      }
      // Box2D welds points closer than half a slop and rejects slivers: skip those here.
      if (!polygon::usable(mapped, 0.5f * b2_linearSlop, kMax)) continue;
      b2PolygonShape shape;
      // Set() builds the convex hull, so a mirrored (reversed) outline comes out wound right.
      shape.Set(pts.data(), static_cast<int>(pts.size()));
      fd.shape = &shape;
      // CreateFixture clones the shape, so a local one may go out of scope.
      c.fixtures_.push_back(body->CreateFixture(&fd));
    }
  }
  // An attached collider can still have none, when its path is empty or all its pieces were
  // skipped.
  c.fixture_ = c.fixtures_.empty() ? nullptr : c.fixtures_.front();
}

void Physics::Impl::rebuild_fixtures(Collider& c) {
  RebuildScope scope(*this);
  destroy_fixtures(c);
  build_fixtures(c);
  // Mass comes last because it depends on the new fixtures.
  if (c.owner_) update_mass(*c.owner_);
}

void Physics::Impl::destroy_fixtures(Collider& c) {
  // Destroying a touching fixture ends its contacts, which can call out to listeners. The member
  // list is emptied first so that nobody reached from there finds a fixture that is being freed.
  auto list = c.fixtures_;
  if (!list.empty() && list.front()->GetBody()->GetType() == b2_staticBody) sweep.statics_changed();
  c.fixtures_.clear();
  for (b2Fixture* f : list) f->GetBody()->DestroyFixture(f);
  c.fixtures_.clear();
  c.fixture_ = nullptr;
}

void Physics::Impl::attach_collider(Collider& c) {
  if (world.IsLocked()) return;
  id_of(c);
  // Clears any earlier attachment first, so enabling again or changing owner cannot leave two sets
  // of fixtures.
  detach_collider(c);
  bool waiting = false;
  Rigidbody* owner = nearest_body(c, waiting);
  // The collider stays out of the world for now; building a static body here would be undone when
  // the rigid body adopts it.
  if (waiting) return;
  Object& o = c.object();
  if (!owner) {
    // The static body takes the object's position and rotation, so the baked matrix has no offset.
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = to_b2(o.position());
    bd.angle = o.rotation() * kDeg2Rad;
    c.static_body_ = world.CreateBody(&bd);
  }
  // Must be set before build_fixtures, which chooses the body from it.
  c.owner_ = owner;
  build_fixtures(c);
  // The slot number is the list size before the push, so it matches where the entry lands.
  c.index_ = static_cast<int>(colliders.size());
  colliders.push_back({&c, &o, o.sync_stamp(), has_body_above(o)});
  if (owner) update_mass(*owner);
}

void Physics::Impl::detach_collider(Collider& c) {
  if (world.IsLocked()) return;
  // Fixtures go before the static body: DestroyBody frees whatever is still on it, and the stored
  // pointers would dangle.
  destroy_fixtures(c);
  if (c.static_body_) {
    world.DestroyBody(c.static_body_);
    c.static_body_ = nullptr;
  }
  swap_remove_slot(colliders, &c, &ColliderSlot::collider);
  // Kept in a local because the link is cut before the mass is worked out again without this
  // collider's fixtures.
  Rigidbody* owner = c.owner_;
  c.owner_ = nullptr;
  if (owner) update_mass(*owner);
}

}  // namespace engine
