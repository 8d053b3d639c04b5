#include "engine/physics/physics.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

#include "engine/core/runtime_impl.h"
#include "engine/physics/physics_impl.h"
#include "engine/render/sprite.h"

namespace engine {

Physics::Impl* world_of() {
  Runtime* rt = current_runtime_or_null();
  return rt ? &rt->physics().impl() : nullptr;
}

namespace {

// Turn from `from` to `to` in degrees, reduced into (-180, 180].
float shortest_turn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

template <class T>
void erase_value(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Physics facade

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;

Vec2 Physics::gravity() const {
  return from_b2(impl_->world.GetGravity());
}
void Physics::set_gravity(Vec2 g) {
  impl_->world.SetGravity(to_b2(g));
}
b2World* Physics::native() {
  return &impl_->world;
}
PhysicsProfile Physics::last_profile() const {
  return impl_->profile;
}
void Physics::step(float dt) {
  impl_->step(dt);
}

namespace {
class FirstHit : public b2RayCastCallback {
 public:
  unsigned mask = ~0u;
  RaycastHit hit;
  float length = 0.0f;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    if (f->IsSensor()) return -1.0f;
    Collider* c = Physics::Impl::collider_of(f);
    if (!c || c->is_destroying()) return -1.0f;
    int layer = c->object().layer;
    if (layer == kIgnoreRaycastLayer) return -1.0f;
    if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) return -1.0f;
    hit.collider = c;
    hit.object = &c->object();
    hit.rigidbody = c->attached_rigidbody();
    hit.point = from_b2(point);
    hit.normal = from_b2(normal);
    hit.distance = fraction * length;
    return fraction;
  }
};

class PointQuery : public b2QueryCallback {
 public:
  b2Vec2 p;
  Collider* best = nullptr;
  int best_order = INT_MIN;
  bool ReportFixture(b2Fixture* f) override {
    Collider* c = Physics::Impl::collider_of(f);
    if (!c || c->is_destroying() || c->object().layer == kIgnoreRaycastLayer) return true;
    if (!f->TestPoint(p)) return true;
    // Topmost: the highest sprite order on the collider's object, then the newest collider.
    const Sprite* s = c->object().get_component<Sprite>();
    int order = s ? s->order : INT_MIN;
    if (!best || order > best_order ||
        (order == best_order && Physics::Impl::id(*c) > Physics::Impl::id(*best))) {
      best = c;
      best_order = order;
    }
    return true;
  }
};
}  // namespace

RaycastHit Physics::raycast(Vec2 origin, Vec2 direction, float distance,
                            unsigned layer_mask) const {
  Vec2 dir = direction.normalized();
  if (dir == Vec2{} || !(distance > 0.0f) || !std::isfinite(distance)) return {};
  FirstHit cb;
  cb.mask = layer_mask;
  cb.length = distance;
  Vec2 end = origin + dir * distance;
  impl_->world.RayCast(&cb, to_b2(origin), to_b2(end));
  return cb.hit;
}

Collider* Physics::overlap_point(Vec2 p) const {
  PointQuery q;
  q.p = to_b2(p);
  b2AABB box;
  box.lowerBound = {p.x - 0.001f, p.y - 0.001f};
  box.upperBound = {p.x + 0.001f, p.y + 0.001f};
  impl_->world.QueryAABB(&q, box);
  return q.best;
}

void Physics::ignore_collision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  std::uint64_t key = Impl::pair_key(impl_->id_of(a), impl_->id_of(b));
  if (ignore)
    impl_->ignored.insert(key);
  else
    impl_->ignored.erase(key);
  // Box2D asks the filter only when boxes start to overlap.
  for (b2Fixture* f : a.fixtures_) f->Refilter();
  for (b2Fixture* f : b.fixtures_) f->Refilter();
}

bool Physics::is_ignoring(const Collider& a, const Collider& b) const {
  if (a.id_ == 0 || b.id_ == 0) return false;
  return impl_->ignored.count(Impl::pair_key(a.id_, b.id_)) > 0;
}

// ---------------------------------------------------------------------------------------
// World callbacks

Physics::Impl::Impl() {
  world.SetContactListener(this);
  world.SetContactFilter(this);
  world.SetDestructionListener(this);
  b2BodyDef bd;
  ground = world.CreateBody(&bd);
}

Physics::Impl::~Impl() {
  world.SetContactListener(nullptr);
  world.SetContactFilter(nullptr);
  world.SetDestructionListener(nullptr);
}

std::uint32_t Physics::Impl::id_of(Collider& c) {
  if (c.id_ == 0)
    if (Runtime* rt = current_runtime_or_null()) c.id_ = rt->impl().next_collider_id++;
  return c.id_;
}

bool Physics::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  if (!ignored.empty()) {
    Collider* a = collider_of(fa);
    Collider* b = collider_of(fb);
    if (a && b && ignored.count(pair_key(a->id_, b->id_))) return false;
  }
  return b2ContactFilter::ShouldCollide(fa, fb);
}

void Physics::Impl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = collider_of(fa);
  Collider* b = collider_of(fb);
  if (!a || !b || a == b) return;
  bool sensor = fa->IsSensor() || fb->IsSensor();
  // A collider made of several fixtures reports one contact per collider pair.
  if (a->fixtures_.size() > 1 || b->fixtures_.size() > 1) {
    Touching& t = touching[pair_key(a->id_, b->id_)];
    if (t.count++ > 0) return;
    t.trigger = sensor;
  }
  ContactEvent ev;
  ev.begin = true;
  ev.trigger = sensor;
  ev.a = Ref<Collider>(a);
  ev.b = Ref<Collider>(b);
  if (!sensor) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = std::min(contact->GetManifold()->pointCount, 2);
    ev.count = n;
    ev.normal = from_b2(wm.normal);
    b2Vec2 at = fa->GetBody()->GetWorldCenter();
    if (n > 0) {
      at = b2Vec2(0, 0);
      for (int i = 0; i < n; ++i) {
        ev.points[static_cast<std::size_t>(i)] = from_b2(wm.points[i]);
        at += wm.points[i];
      }
      at *= 1.0f / static_cast<float>(n);
    }
    // Runs before the solver: these are still the impact velocities.
    b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
    ev.relative = from_b2(vb - va);
  }
  events.push_back(std::move(ev));
}

void Physics::Impl::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = collider_of(fa);
  Collider* b = collider_of(fb);
  if (!a || !b || a == b) return;
  // Trigger switches rebuild the fixtures, so a pair ends as the kind it began as.
  bool trigger = fa->IsSensor() || fb->IsSensor();
  if (!touching.empty()) {
    auto it = touching.find(pair_key(a->id_, b->id_));
    if (it != touching.end()) {
      if (--it->second.count > 0) return;
      trigger = it->second.trigger;
      touching.erase(it);
    }
  }
  ContactEvent ev;
  ev.begin = false;
  ev.trigger = trigger;
  ev.a = Ref<Collider>(a);
  ev.b = Ref<Collider>(b);
  events.push_back(std::move(ev));
}

void Physics::Impl::SayGoodbye(b2Joint* joint) {
  auto* j = reinterpret_cast<Joint*>(joint->GetUserData().pointer);
  if (!j) return;
  swap_remove(joints, j);
  j->joint_ = nullptr;
  // A body it held left the world; reconnect when both are back.
  if (!j->broken_ && j->is_active_and_enabled()) request_joint(*j);
}

void Physics::Impl::SayGoodbye(b2Fixture* fixture) {
  Collider* c = collider_of(fixture);
  if (!c) return;
  erase_value(c->fixtures_, fixture);
  c->fixture_ = c->fixtures_.empty() ? nullptr : c->fixtures_.front();
}

// ---------------------------------------------------------------------------------------
// Bodies

b2BodyType Physics::Impl::native_type(const Rigidbody& rb) const {
  switch (rb.def_.type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  // Fully frozen: held like a kinematic body so joints hang from it without sagging.
  if ((rb.constraints_ & kFreezeAll) == kFreezeAll) return b2_kinematicBody;
  return b2_dynamicBody;
}

void Physics::Impl::create_body(Rigidbody& rb) {
  if (rb.body_ || world.IsLocked()) return;
  Object& o = rb.object();
  b2BodyDef bd;
  bd.type = native_type(rb);
  bd.position = to_b2(o.position());
  bd.angle = o.rotation() * kDeg2Rad;
  bd.gravityScale = rb.def_.gravity_scale;
  bd.linearDamping = rb.def_.linear_damping;
  bd.angularDamping = rb.def_.angular_damping;
  bd.bullet = rb.def_.bullet;
  bd.fixedRotation = (rb.constraints_ & kFreezeRotation) != 0;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world.CreateBody(&bd);
  rb.frozen_kinematic_ = bd.type == b2_kinematicBody && rb.def_.type == BodyType::Dynamic;
  rb.index_ = static_cast<int>(bodies.size());
  bodies.push_back({&rb, rb.body_, &o, o.sync_stamp(), has_body_above(o)});
  order_dirty = true;
  adopt(rb);
  update_mass(rb);
  apply_constraints(rb);
}

void Physics::Impl::adopt(Rigidbody& rb) {
  std::vector<Object*> stack{&rb.object()};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o != &rb.object()) {
      Rigidbody* own = o->get_component<Rigidbody>();
      if (own && own->is_active_and_enabled()) continue;  // nearer body for this subtree
    }
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      auto* c = dynamic_cast<Collider*>(o->components_[i].get());
      if (c && c->enabled_called_ && !c->destroying_ && c->owner_ != &rb) attach_collider(*c);
    }
    for (const auto& ch : o->children_)
      if (ch->active_self()) stack.push_back(ch.get());
  }
}

void Physics::Impl::drop_from_lists(Rigidbody& rb) {
  if (rb.in_move_list_) erase_value(moves, &rb);
  if (rb.in_constrained_list_) erase_value(constrained, &rb);
  rb.in_move_list_ = rb.in_constrained_list_ = false;
  rb.has_move_pos_ = rb.has_move_rot_ = false;
}

void Physics::Impl::destroy_body(Rigidbody& rb) {
  if (!rb.body_) return;
  std::vector<Collider*> homeless;
  for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) {
    Collider* c = collider_of(f);
    if (c && std::find(homeless.begin(), homeless.end(), c) == homeless.end())
      homeless.push_back(c);
  }
  for (Collider* c : homeless) detach_collider(*c);
  drop_from_lists(rb);
  swap_remove_slot(bodies, &rb, &BodySlot::rb);
  order_dirty = true;
  b2Body* body = rb.body_;
  rb.body_ = nullptr;
  world.DestroyBody(body);  // its joints say goodbye
  // Colliders still on go to the next body up, or become static.
  for (Collider* c : homeless)
    if (c->is_active_and_enabled()) attach_collider(*c);
}

void Physics::Impl::update_mass(Rigidbody& rb) {
  b2Body* body = rb.body_;
  if (!body) return;
  float area = 0.0f;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    area += md.mass;
  }
  float mass = rb.def_.mass > 0.0f ? rb.def_.mass : 1e-4f;
  if (area > 0.0f) {
    // Densities, not a mass override: Box2D recomputes the mass on type changes by itself.
    float density = mass / area;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(density);
    body->ResetMassData();
  } else if (body->GetType() == b2_dynamicBody) {
    b2MassData md;
    md.mass = mass;
    md.center = b2Vec2(0, 0);
    md.I = mass * 0.01f;
    body->SetMassData(&md);
  }
}

void Physics::Impl::apply_constraints(Rigidbody& rb) {
  b2Body* body = rb.body_;
  if (!body) return;
  body->SetFixedRotation((rb.constraints_ & kFreezeRotation) != 0);
  b2BodyType want = native_type(rb);
  if (body->GetType() != want) {
    body->SetType(want);
    update_mass(rb);
  }
  rb.frozen_kinematic_ = want == b2_kinematicBody && rb.def_.type == BodyType::Dynamic;
  if (rb.frozen_kinematic_) {
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0.0f);
  }
  bool partial = !rb.frozen_kinematic_ && (rb.constraints_ & kFreezePosition) != 0;
  if (partial && !rb.in_constrained_list_) {
    constrained.push_back(&rb);
    rb.in_constrained_list_ = true;
  } else if (!partial && rb.in_constrained_list_) {
    erase_value(constrained, &rb);
    rb.in_constrained_list_ = false;
  }
  rb.frozen_pos_ = from_b2(body->GetPosition());
  body->SetAwake(true);
}

// ---------------------------------------------------------------------------------------
// Colliders

Rigidbody* Physics::Impl::nearest_body(const Collider& c, bool& waiting) const {
  waiting = false;
  for (const Object* o = &c.object(); o; o = o->parent_) {
    for (const auto& comp : o->components_) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (!rb || rb->destroying_ || !rb->is_active_and_enabled()) continue;
      if (!rb->body_) waiting = true;  // its on_enable is about to run and adopt us
      return rb;
    }
  }
  return nullptr;
}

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
  float dx = m.tx - xf.p.x, dy = m.ty - xf.p.y;
  out[4] = cs * dx + sn * dy;
  out[5] = -sn * dx + cs * dy;
}

namespace {

float signed_area(const std::vector<Vec2>& p) {
  float a = 0.0f;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return 0.5f * a;
}

float cross3(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool is_convex_ccw(const std::vector<Vec2>& p) {
  for (std::size_t i = 0, n = p.size(); i < n; ++i)
    if (cross3(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) return false;
  return true;
}

bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross3(a, b, p) >= 0 && cross3(b, c, p) >= 0 && cross3(c, a, p) >= 0;
}

// Splits a simple polygon into convex pieces of at most 8 points (Box2D's limit).
std::vector<std::vector<Vec2>> convex_pieces(std::vector<Vec2> p) {
  std::vector<std::vector<Vec2>> out;
  std::vector<Vec2> clean;
  for (Vec2 v : p)
    if (clean.empty() || distance(clean.back(), v) > 1e-5f) clean.push_back(v);
  while (clean.size() > 1 && distance(clean.front(), clean.back()) <= 1e-5f) clean.pop_back();
  if (clean.size() < 3) return out;
  float area = signed_area(clean);
  if (std::fabs(area) < 1e-8f) return out;
  if (area < 0) std::reverse(clean.begin(), clean.end());
  constexpr std::size_t kMax = b2_maxPolygonVertices;
  if (is_convex_ccw(clean)) {
    if (clean.size() <= kMax) {
      out.push_back(clean);
      return out;
    }
    // Fan of convex chunks sharing the first point.
    for (std::size_t i = 1; i + 1 < clean.size(); i += kMax - 2) {
      std::vector<Vec2> piece{clean[0]};
      for (std::size_t k = i; k < clean.size() && piece.size() < kMax; ++k)
        piece.push_back(clean[k]);
      if (piece.size() >= 3) out.push_back(piece);
    }
    return out;
  }
  // Ear clipping into triangles.
  std::vector<Vec2> poly = clean;
  int guard = static_cast<int>(poly.size() * poly.size()) + 8;
  while (poly.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
      Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
      if (cross3(a, b, c) <= 1e-9f) continue;
      bool ear = true;
      for (std::size_t k = 0; k < n && ear; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (inside_triangle(poly[k], a, b, c)) ear = false;
      }
      if (!ear) continue;
      out.push_back({a, b, c});
      poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon; keep what we have
  }
  if (poly.size() == 3 && signed_area(poly) > 1e-9f) out.push_back(poly);
  return out;
}

// Box2D welds points closer than half a slop and rejects slivers; skip those shapes ourselves.
bool usable_polygon(const std::vector<b2Vec2>& pts) {
  if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
  int far_apart = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    bool unique = true;
    for (std::size_t k = 0; k < i; ++k)
      if (b2DistanceSquared(pts[i], pts[k]) < 0.25f * b2_linearSlop * b2_linearSlop) unique = false;
    if (unique) ++far_apart;
  }
  if (far_apart < 3) return false;
  float a = 0.0f;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) a += b2Cross(pts[i], pts[(i + 1) % n]);
  return std::fabs(a) * 0.5f > 1e-6f;
}

}  // namespace

void Physics::Impl::build_fixtures(Collider& c) {
  b2Body* body = c.owner_ ? c.owner_->body_ : c.static_body_;
  if (!body) return;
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
  fd.density = 1.0f;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);

  if (auto* circle = dynamic_cast<CircleCollider*>(&c)) {
    b2CircleShape shape;
    shape.m_p = xf(circle->offset());
    float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
    float sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
    shape.m_radius = std::max(circle->radius() * std::max(sx, sy), b2_linearSlop);
    fd.shape = &shape;
    c.fixtures_.push_back(body->CreateFixture(&fd));
  } else {
    // Affine maps keep convexity, so split in local space and map each piece.
    for (const auto& piece : convex_pieces(c.local_outline())) {
      std::vector<b2Vec2> pts;
      pts.reserve(piece.size());
      for (Vec2 v : piece) pts.push_back(xf(v));
      if (!usable_polygon(pts)) continue;
      b2PolygonShape shape;
      // Set() builds the convex hull, so a mirrored (reversed) outline comes out wound right.
      shape.Set(pts.data(), static_cast<int>(pts.size()));
      fd.shape = &shape;
      c.fixtures_.push_back(body->CreateFixture(&fd));
    }
  }
  c.fixture_ = c.fixtures_.empty() ? nullptr : c.fixtures_.front();
}

void Physics::Impl::destroy_fixtures(Collider& c) {
  auto list = c.fixtures_;
  c.fixtures_.clear();
  for (b2Fixture* f : list) f->GetBody()->DestroyFixture(f);
  c.fixtures_.clear();
  c.fixture_ = nullptr;
}

void Physics::Impl::attach_collider(Collider& c) {
  if (world.IsLocked()) return;
  id_of(c);
  detach_collider(c);
  bool waiting = false;
  Rigidbody* owner = nearest_body(c, waiting);
  if (waiting) return;
  Object& o = c.object();
  if (!owner) {
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = to_b2(o.position());
    bd.angle = o.rotation() * kDeg2Rad;
    c.static_body_ = world.CreateBody(&bd);
  }
  c.owner_ = owner;
  build_fixtures(c);
  c.index_ = static_cast<int>(colliders.size());
  colliders.push_back({&c, &o, o.sync_stamp(), has_body_above(o)});
  if (owner) update_mass(*owner);
}

void Physics::Impl::detach_collider(Collider& c) {
  if (world.IsLocked()) return;
  destroy_fixtures(c);
  if (c.static_body_) {
    world.DestroyBody(c.static_body_);
    c.static_body_ = nullptr;
  }
  swap_remove_slot(colliders, &c, &ColliderSlot::collider);
  Rigidbody* owner = c.owner_;
  c.owner_ = nullptr;
  if (owner) update_mass(*owner);
}

void Physics::Impl::on_reparent(Object& root) {
  order_dirty = true;
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* comp = o->components_[i].get();
      // A new chain of parents: make the next step re-read the pose whatever the stamps say.
      if (auto* rb = dynamic_cast<Rigidbody*>(comp))
        if (BodySlot* s = slot_of(bodies, rb, &BodySlot::rb)) s->synced = o->sync_stamp() - 1u;
      auto* c = dynamic_cast<Collider*>(comp);
      if (c)
        if (ColliderSlot* s = slot_of(colliders, c, &ColliderSlot::collider))
          s->synced = o->sync_stamp() - 1u;
      if (!c || !c->enabled_called_ || c->destroying_) continue;
      bool waiting = false;
      Rigidbody* owner = nearest_body(*c, waiting);
      if (!waiting && (owner != c->owner_ || (!owner && !c->static_body_))) attach_collider(*c);
    }
    for (const auto& ch : o->children_) stack.push_back(ch.get());
  }
}

// ---------------------------------------------------------------------------------------
// Joints

void Physics::Impl::request_joint(Joint& j) {
  if (j.joint_ || j.broken_) return;
  bool dead = false;
  if (create_joint(j, dead) || dead) return;
  if (!j.pending_) {
    j.pending_ = true;
    pending_joints.emplace_back(&j);
  }
}

void Physics::Impl::defer_joint(Joint& j) {
  if (j.joint_ || j.broken_ || j.pending_) return;
  j.pending_ = true;
  pending_joints.emplace_back(&j);
}

bool Physics::Impl::create_joint(Joint& j, bool& dead) {
  dead = false;
  if (world.IsLocked()) return false;
  if (j.joint_) return true;
  // The connected body was destroyed: the joint stays loose instead of pinning to the world.
  if (j.connected_body.token() && !j.connected_body) {
    dead = true;
    return false;
  }
  Rigidbody* own = j.object().get_component<Rigidbody>();
  if (!own || !own->body_) return false;
  Rigidbody* other = j.connected_body.get();
  if (other == own) {
    dead = true;
    return false;
  }
  if (other && !other->body_) return false;
  j.joint_ = j.create_native();
  if (!j.joint_) return false;
  j.joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
  j.index_ = static_cast<int>(joints.size());
  joints.push_back(&j);
  return true;
}

void Physics::Impl::destroy_joint(Joint& j) {
  if (j.pending_) {
    pending_joints.erase(std::remove_if(pending_joints.begin(), pending_joints.end(),
                                        [&](const Ref<Joint>& r) { return r.get() == &j || !r; }),
                         pending_joints.end());
    j.pending_ = false;
  }
  if (!j.joint_ || world.IsLocked()) return;
  swap_remove(joints, &j);
  b2Joint* native = j.joint_;
  j.joint_ = nullptr;
  world.DestroyJoint(native);
}

void Physics::Impl::flush_pending_joints() {
  if (pending_joints.empty()) return;
  auto list = std::move(pending_joints);
  pending_joints.clear();
  for (auto& r : list) {
    Joint* j = r.get();
    if (!j) continue;
    j->pending_ = false;
    if (!j->is_active_and_enabled() || j->broken_) continue;
    bool dead = false;
    if (create_joint(*j, dead) || dead) continue;
    j->pending_ = true;
    pending_joints.push_back(r);
  }
}

// ---------------------------------------------------------------------------------------
// Step

bool Physics::Impl::has_body_above(const Object& o) {
  for (const Object* p = o.parent_; p; p = p->parent_)
    for (const auto& comp : p->components_)
      if (dynamic_cast<const Rigidbody*>(comp.get())) return true;
  return false;
}

void Physics::Impl::sync_in() {
  // With no transform written since the last sync, only a write-back of a body above can
  // have moved an object: the others are skipped without reading their objects.
  bool all = order_dirty || Object::transform_writes() != synced_writes;
  if (order_dirty) {
    for (BodySlot& s : bodies) {
      int d = 0;
      for (const Object* o = s.object->parent(); o; o = o->parent()) ++d;
      s.rb->depth_ = d;
      s.body_above = has_body_above(*s.object);
    }
    // Bodies come and go, and objects move to other parents, only with the order dirty.
    for (ColliderSlot& s : colliders) s.body_above = has_body_above(*s.object);
    std::stable_sort(bodies.begin(), bodies.end(), [](const BodySlot& a, const BodySlot& b) {
      return a.rb->depth_ < b.rb->depth_;
    });
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i].rb->index_ = static_cast<int>(i);
    order_dirty = false;
  }
  // Script moves since the last step (the object or a parent was written). Nothing below
  // writes an object, so siblings share the part of the stamp that comes from above.
  StampCache stamps;
  for (BodySlot& s : bodies) {
    if (!all && !s.body_above) continue;
    const Object& o = *s.object;
    unsigned stamp = stamps.stamp(o);
    if (stamp == s.synced) continue;
    s.synced = stamp;
    s.body->SetTransform(to_b2(o.position()), o.rotation() * kDeg2Rad);
    s.body->SetAwake(true);
    s.rb->frozen_pos_ = from_b2(s.body->GetPosition());
  }
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    ColliderSlot& s = colliders[i];
    if (!all && !s.body_above) continue;
    const Object& o = *s.object;
    unsigned stamp = stamps.stamp(o);
    if (stamp == s.synced) continue;
    s.synced = stamp;
    Collider* c = s.collider;
    if (c->static_body_)
      c->static_body_->SetTransform(to_b2(o.position()), o.rotation() * kDeg2Rad);
    float m[6];
    relative_matrix(*c, m);
    bool same = true;
    for (int k = 0; k < 6; ++k)
      if (std::fabs(m[k] - c->built_[k]) > 1e-4f) same = false;
    if (same) continue;
    // Scale or placement under the body changed: Box2D has no scale, so rebuild.
    destroy_fixtures(*c);
    build_fixtures(*c);
    if (c->owner_) update_mass(*c->owner_);
  }
  synced_writes = Object::transform_writes();
}

void Physics::Impl::step(float dt) {
  using Clock = std::chrono::steady_clock;
  // A step asked for from the step's own callbacks would rerun the event lists being walked.
  if (!(dt > 0.0f) || stepping) return;
  stepping = true;
  last_dt = dt;
  auto t0 = Clock::now();
  sync_in();
  flush_pending_joints();  // after the sync: anchors are read from the bodies' poses

  // Moves reach their target in exactly this step through velocity.
  for (Rigidbody* rb : moves) {
    b2Body* b = rb->body_;
    rb->in_move_list_ = false;
    if (!b) continue;
    float angle = b->GetAngle();
    float target_angle = angle + b->GetAngularVelocity() * dt;
    // A dynamic body gets gravity and damping inside the step: aim so that it lands anyway.
    bool dynamic = b->GetType() == b2_dynamicBody;
    if (rb->has_move_rot_ && !(rb->constraints_ & kFreezeRotation)) {
      target_angle = angle + shortest_turn(angle * kRad2Deg, rb->move_rot_) * kDeg2Rad;
      rb->move_ang_vel_ = (target_angle - angle) / dt;
      float w = rb->move_ang_vel_;
      if (dynamic) w *= 1.0f + dt * b->GetAngularDamping();
      b->SetAngularVelocity(w);
      rb->moved_ang_ = true;
    }
    if (rb->has_move_pos_) {
      b2Rot q(target_angle);
      b2Vec2 target_com = to_b2(rb->move_pos_) + b2Mul(q, b->GetLocalCenter());
      b2Vec2 v = (1.0f / dt) * (target_com - b->GetWorldCenter());
      rb->move_lin_vel_ = from_b2(v);
      if (dynamic) {
        v *= 1.0f + dt * b->GetLinearDamping();
        v -= dt * b->GetGravityScale() * world.GetGravity();
      }
      b->SetLinearVelocity(v);
      rb->moved_lin_ = true;
      rb->frozen_pos_ = rb->move_pos_;
    }
    rb->has_move_pos_ = rb->has_move_rot_ = false;
    b->SetAwake(true);
  }
  for (Rigidbody* rb : constrained) {
    b2Body* b = rb->body_;
    if (!b || rb->moved_lin_) continue;
    b2Vec2 v = b->GetLinearVelocity();
    if (rb->constraints_ & kFreezePositionX) v.x = 0.0f;
    if (rb->constraints_ & kFreezePositionY) v.y = 0.0f;
    b->SetLinearVelocity(v);
  }
  world.Step(dt, 8, 3);
  sync_out();

  // Moves leave no momentum of their own behind.
  for (Rigidbody* rb : moves) {
    b2Body* b = rb->body_;
    if (!b) continue;
    bool kinematic = b->GetType() != b2_dynamicBody;
    if (rb->moved_lin_)
      b->SetLinearVelocity(kinematic ? b2Vec2(0, 0)
                                     : b->GetLinearVelocity() - to_b2(rb->move_lin_vel_));
    if (rb->moved_ang_)
      b->SetAngularVelocity(kinematic ? 0.0f : b->GetAngularVelocity() - rb->move_ang_vel_);
    rb->moved_lin_ = rb->moved_ang_ = false;
  }
  // Moves queued during the step's own events wait for the next step.
  moves.erase(
      std::remove_if(moves.begin(), moves.end(), [](Rigidbody* rb) { return !rb->in_move_list_; }),
      moves.end());

  // Joint breaks, decided from this step's reactions.
  float inv_dt = 1.0f / dt;
  for (Joint* j : joints) {
    if (j->broken_ || !j->joint_) continue;
    bool bf = std::isfinite(j->break_force), bt = std::isfinite(j->break_torque);
    if (!bf && !bt) continue;
    // Each reaction only when its threshold is set: a virtual call per joint and step.
    bool breaks = bf && j->joint_->GetReactionForce(inv_dt).Length() > j->break_force;
    if (!breaks && bt) breaks = std::fabs(j->joint_->GetReactionTorque(inv_dt)) > j->break_torque;
    if (breaks) broken.emplace_back(j);
  }
  dispatch();
  guard.check(*this);
  auto t1 = Clock::now();

  const b2Profile& p = world.GetProfile();
  auto ms = [](Clock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); };
  profile.step_ms = p.step;
  profile.collide_ms = p.collide;
  profile.solve_ms = p.solve;
  profile.sync_ms = std::max(0.0f, ms(t1 - t0) - p.step);  // everything around Box2D's step
  stepping = false;
}

void Physics::Impl::sync_out() {
  for (Rigidbody* rb : constrained) {
    b2Body* b = rb->body_;
    if (!b) continue;
    if (rb->moved_lin_) {
      rb->frozen_pos_ = from_b2(b->GetPosition());
      continue;
    }
    b2Vec2 p = b->GetPosition();
    b2Vec2 v = b->GetLinearVelocity();
    if (rb->constraints_ & kFreezePositionX) {
      p.x = rb->frozen_pos_.x;
      v.x = 0.0f;
    }
    if (rb->constraints_ & kFreezePositionY) {
      p.y = rb->frozen_pos_.y;
      v.y = 0.0f;
    }
    b->SetTransform(p, b->GetAngle());
    b->SetLinearVelocity(v);
  }
  // Parents are written before children, so a cached parent frame (and the part of the
  // stamp that comes from above) is never stale.
  Object::ParentFrame frame;
  bool frame_valid = false;
  StampCache stamps;
  for (BodySlot& s : bodies) {
    b2Body* b = s.body;
    b2BodyType type = b->GetType();
    if (type == b2_staticBody || !b->IsAwake()) continue;
    // A kinematic body at rest keeps following its object (a sword stuck in a limb).
    if (type == b2_kinematicBody && !s.rb->moved_lin_ && !s.rb->moved_ang_ &&
        b->GetLinearVelocity().LengthSquared() == 0.0f && b->GetAngularVelocity() == 0.0f)
      continue;
    Object& o = *s.object;
    // Siblings share a parent (a ragdoll's root): its frame is worked out once.
    if (o.parent_ != frame.parent || !frame_valid) {
      frame = Object::parent_frame(o.parent_);
      frame_valid = true;
      stamps.reset();
    }
    o.set_world_pose_from_physics(from_b2(b->GetPosition()), b->GetAngle() * kRad2Deg, frame);
    s.synced = stamps.stamp(o);
  }
}

void Physics::Impl::dispatch() {
  dispatching.clear();
  std::swap(dispatching, events);
  for (ContactEvent& ev : dispatching) {
    Collider* a = ev.a.get();
    Collider* b = ev.b.get();
    if (!a || !b || a->is_destroying() || b->is_destroying()) continue;
    Object* oa = &a->object();
    Object* ob = &b->object();
    Rigidbody* ra = a->attached_rigidbody();
    Rigidbody* rbb = b->attached_rigidbody();
    Object* ba = ra && &ra->object() != oa ? &ra->object() : nullptr;
    Object* bb = rbb && &rbb->object() != ob ? &rbb->object() : nullptr;
    if (ev.trigger) {
      auto send = [&](Object* to, Collider& other) {
        if (!to) return;
        Runtime::Impl::deliver(*to, [&](Component& c) {
          if (ev.begin)
            c.on_trigger_enter(other);
          else
            c.on_trigger_exit(other);
        });
      };
      send(oa, *b);
      send(ba, *b);
      send(ob, *a);
      send(bb, *a);
      continue;
    }
    Collision ca;  // as a sees it
    ca.collider = b;
    ca.object = ob;
    ca.rigidbody = rbb;
    ca.own_collider = a;
    ca.relative_velocity = ev.relative;
    ca.contact_count = ev.count;
    Collision cb = ca;
    cb.collider = a;
    cb.object = oa;
    cb.rigidbody = ra;
    cb.own_collider = b;
    cb.relative_velocity = -ev.relative;
    for (int i = 0; i < ev.count; ++i) {
      auto k = static_cast<std::size_t>(i);
      // Normals point from the other collider towards this one.
      ca.contacts[k] = {ev.points[k], -ev.normal};
      cb.contacts[k] = {ev.points[k], ev.normal};
    }
    auto send = [&](Object* to, const Collision& col) {
      if (!to) return;
      Runtime::Impl::deliver(*to, [&](Component& c) {
        if (ev.begin)
          c.on_collision_enter(col);
        else
          c.on_collision_exit(col);
      });
    };
    send(oa, ca);
    send(ba, ca);
    send(ob, cb);
    send(bb, cb);
  }
  dispatching.clear();

  if (broken.empty()) return;
  auto list = std::move(broken);
  broken.clear();
  for (auto& r : list) {
    Joint* j = r.get();
    // Disabled or destroyed by an earlier callback of this step: nothing left to break.
    if (!j || j->broken_ || !j->joint_ || j->is_destroying()) continue;
    j->broken_ = true;
    Runtime::Impl::deliver(j->object(), [&](Component& c) { c.on_joint_break(*j); });
    destroy_joint(*j);
    destroy(*j);
  }
}

}  // namespace engine
