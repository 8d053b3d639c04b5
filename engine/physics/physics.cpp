#include "engine/physics/physics.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/stage.h"
#include "engine/physics/physics_impl.h"

namespace engine {

Physics::Impl* world_of(const Component& c) {
  Stage* st = Stage::of(c);
  Physics* p = st ? st->service<Physics>() : nullptr;
  return p ? &p->impl() : nullptr;
}

void Physics::attach(Stage& stage) {
  stage.set_service<Physics>(this);
  Impl* w = impl_.get();
  stage.hooks.reparented = [w](Object& o) { w->on_reparent(o); };
  stage.hooks.went_live = [w] { w->flush_pending_joints(); };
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
void Physics::set_sweep_contact_budget(int contacts) {
  impl_->sweep.contact_budget = std::max(0, contacts);
}

int Physics::sweep_contact_budget() const {
  return impl_->sweep.contact_budget;
}

int Physics::last_swept() const {
  return impl_->swept;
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
  Physics::PickOrder order_of = nullptr;
  Collider* best = nullptr;
  int best_order = INT_MIN;
  bool ReportFixture(b2Fixture* f) override {
    Collider* c = Physics::Impl::collider_of(f);
    if (!c || c->is_destroying() || c->object().layer == kIgnoreRaycastLayer) return true;
    if (!f->TestPoint(p)) return true;
    // Topmost: the highest order the caller gives, then the newest collider.
    int order = order_of ? order_of(*c) : INT_MIN;
    if (!best || order > best_order ||
        (order == best_order && Physics::Impl::id(*c) > Physics::Impl::id(*best))) {
      best = c;
      best_order = order;
    }
    return true;
  }
};
class StaticQuery : public b2QueryCallback {
 public:
  b2Vec2 p;
  bool found = false;
  bool ReportFixture(b2Fixture* f) override {
    if (f->IsSensor() || f->GetBody()->GetType() != b2_staticBody) return true;
    Collider* c = Physics::Impl::collider_of(f);
    if (!c || c->is_destroying() || !f->TestPoint(p)) return true;
    found = true;
    return false;
  }
};
}  // namespace

bool Physics::inside_static(Vec2 p) const {
  StaticQuery q;
  q.p = to_b2(p);
  b2AABB box;
  box.lowerBound = {p.x - 0.001f, p.y - 0.001f};
  box.upperBound = {p.x + 0.001f, p.y + 0.001f};
  impl_->world.QueryAABB(&q, box);
  return q.found;
}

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

Collider* Physics::overlap_point(Vec2 p, PickOrder order) const {
  PointQuery q;
  q.p = to_b2(p);
  q.order_of = order;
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

int Physics::new_self_group() {
  int g = impl_->next_group;
  impl_->next_group = g <= -32767 ? -1 : g - 1;
  return g;
}

bool Physics::is_ignoring(const Collider& a, const Collider& b) const {
  if (&a != &b && a.group() < 0 && a.group() == b.group()) return true;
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
  std::uint64_t key = pair_key(a->id_, b->id_);
  // A collider made of several fixtures reports one contact per collider pair.
  if (a->fixtures_.size() > 1 || b->fixtures_.size() > 1) {
    Touching& t = touching[key];
    if (t.count++ > 0) return;
    t.trigger = sensor;
  }
  if (!suspended.empty()) {
    auto it = suspended.find(key);
    if (it != suspended.end()) {
      bool was_trigger = it->second.trigger;
      suspended.erase(it);
      if (was_trigger == sensor) return;  // the same contact goes on
      // It changed kind: the old kind ends, the new one begins.
      ContactEvent end;
      end.begin = false;
      end.trigger = was_trigger;
      end.a = Ref<Collider>(a);
      end.b = Ref<Collider>(b);
      events.push_back(end);
    }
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
  events.push_back(ev);
}

void Physics::Impl::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = collider_of(fa);
  Collider* b = collider_of(fb);
  if (!a || !b || a == b) return;
  // Trigger switches rebuild the fixtures, so a pair ends as the kind it began as.
  bool trigger = fa->IsSensor() || fb->IsSensor();
  std::uint64_t key = pair_key(a->id_, b->id_);
  if (!touching.empty()) {
    auto it = touching.find(key);
    if (it != touching.end()) {
      if (--it->second.count > 0) return;
      trigger = it->second.trigger;
      touching.erase(it);
    }
  }
  if (rebuilding > 0) {
    suspended.insert_or_assign(key, Suspended{Ref<Collider>(a), Ref<Collider>(b), trigger});
    return;
  }
  ContactEvent ev;
  ev.begin = false;
  ev.trigger = trigger;
  ev.a = Ref<Collider>(a);
  ev.b = Ref<Collider>(b);
  events.push_back(ev);
}

void Physics::Impl::SayGoodbye(b2Joint* joint) {
  auto* j = reinterpret_cast<Joint*>(joint->GetUserData().pointer);
  if (!j) return;
  swap_remove_slot(joints, j, &JointSlot::joint);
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
    // Both depend only on the parent, and siblings (a ragdoll's segments) come one after
    // another: each is worked out once per run of the same parent.
    const Object* last_parent = nullptr;
    bool above = false;
    int depth = 0;
    bool known = false;
    auto of_parent = [&](const Object& o) {
      if (known && o.parent_ == last_parent) return;
      last_parent = o.parent_;
      above = has_body_above(o);
      depth = 0;
      for (const Object* p = o.parent_; p; p = p->parent_) ++depth;
      known = true;
    };
    for (BodySlot& s : bodies) {
      of_parent(*s.object);
      s.rb->depth_ = depth;
      s.body_above = above;
    }
    // Bodies come and go, and objects move to other parents, only with the order dirty.
    for (ColliderSlot& s : colliders) {
      of_parent(*s.object);
      s.body_above = above;
    }
    auto shallower = [](const BodySlot& a, const BodySlot& b) {
      return a.rb->depth_ < b.rb->depth_;
    };
    if (!std::is_sorted(bodies.begin(), bodies.end(), shallower))
      std::stable_sort(bodies.begin(), bodies.end(), shallower);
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
    if (bool flipped = o.world_flipped(); flipped != s.rb->flipped_) {
      s.rb->flipped_ = flipped;
      queue_remirror(*s.rb);
    }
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
    rebuild_fixtures(*c);
  }
  synced_writes = Object::transform_writes();
  if (!remirror.empty()) remake_mirrored();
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

  run_holds(dt);
  // Moves reach their target in exactly this step through velocity.
  for (Rigidbody* rb : moves) {
    b2Body* b = rb->body_;
    rb->in_move_list_ = false;
    if (!b) continue;
    float angle = b->GetAngle();
    float target_angle = angle + b->GetAngularVelocity() * dt;
    // A dynamic body gets gravity and damping inside the step: aim so that it lands anyway.
    bool dynamic = b->GetType() == b2_dynamicBody;
    // An explicit turn takes the place of the hold's for this step.
    if (rb->has_move_rot_ && rb->hold_index_ >= 0)
      holds[static_cast<std::size_t>(rb->hold_index_)].active = false;
    if (rb->has_move_rot_ && !(rb->constraints_ & kFreezeRotation)) {
      target_angle = angle + shortest_turn(angle * kRad2Deg, rb->move_rot_) * kDeg2Rad;
      rb->move_ang_vel_ = (target_angle - angle) / dt;
      float w = rb->move_ang_vel_;
      if (dynamic) w *= 1.0f + dt * b->GetAngularDamping();
      b->SetAngularVelocity(w);
      rb->moved_ang_ = true;
    }
    // A frozen axis stays where it is: a frozen item does not follow a drag.
    std::uint32_t held = rb->constraints_ & kFreezePosition;
    if (rb->has_move_pos_ && held != kFreezePosition) {
      b2Rot q(target_angle);
      b2Vec2 target_com = to_b2(rb->move_pos_) + b2Mul(q, b->GetLocalCenter());
      b2Vec2 v = (1.0f / dt) * (target_com - b->GetWorldCenter());
      if (held & kFreezePositionX) v.x = 0.0f;
      if (held & kFreezePositionY) v.y = 0.0f;
      rb->move_lin_vel_ = from_b2(v);
      if (dynamic) {
        v *= 1.0f + dt * b->GetLinearDamping();
        v -= dt * b->GetGravityScale() * world.GetGravity();
        if (held & kFreezePositionX) v.x = 0.0f;
        if (held & kFreezePositionY) v.y = 0.0f;
      }
      b->SetLinearVelocity(v);
      rb->moved_lin_ = true;
    }
    rb->has_move_pos_ = rb->has_move_rot_ = false;
    b->SetAwake(true);
  }
  for (Rigidbody* rb : constrained) {
    b2Body* b = rb->body_;
    if (!b) continue;
    b2Vec2 v = b->GetLinearVelocity();
    if (rb->constraints_ & kFreezePositionX) v.x = 0.0f;
    if (rb->constraints_ & kFreezePositionY) v.y = 0.0f;
    b->SetLinearVelocity(v);
  }
  // Box2D's continuous pass while the world is small; in a crowd, the sweep of fast bodies.
  const bool crowd = world.GetContactCount() > sweep.contact_budget;
  world.SetContinuousPhysics(!crowd);
  if (crowd)
    for (BodySlot& s : bodies) {
      s.c0 = s.body->GetWorldCenter();
      s.a0 = s.body->GetAngle();
    }
  world.Step(dt, 8, 3);
  swept = crowd ? sweep.sweep_moved(world, *this, bodies) : 0;
  if (!suspended.empty()) settle_suspended();
  sync_out();

  // Moves leave no momentum of their own behind.
  settle_holds();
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
  // Each reaction only when its threshold is set: a virtual call per joint and step.
  for (const JointSlot& js : joints) {
    if (!js.breakable) continue;
    bool breaks = js.force_sq != std::numeric_limits<float>::infinity() &&
                  js.native->GetReactionForce(inv_dt).LengthSquared() > js.force_sq;
    if (!breaks && js.torque != std::numeric_limits<float>::infinity())
      breaks = std::fabs(js.native->GetReactionTorque(inv_dt)) > js.torque;
    if (breaks) broken.emplace_back(js.joint);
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

// Plain passes over the dense hold list: the same turn a rotation move makes, for every
// balanced segment at once.
void Physics::Impl::run_holds(float dt) {
  for (HoldSlot& h : holds) {
    h.active = false;
    if (h.locked) continue;
    b2Body* b = h.body;
    float angle = b->GetAngle();
    float r = angle * kRad2Deg;
    float d = h.target - r;
    d -= 360.0f * std::floor(d / 360.0f);
    d = std::clamp(d, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    float s = std::clamp(h.rate * dt, 0.0f, 1.0f);
    h.w = d * s * kDeg2Rad / dt;
    float w = h.w;
    if (b->GetType() == b2_dynamicBody)
      w *= 1.0f + dt * b->GetAngularDamping();
    else
      h.rb->held_ang_ = true;
    b->SetAngularVelocity(w);
    b->SetAwake(true);
    h.active = true;
  }
}

void Physics::Impl::settle_holds() {
  for (HoldSlot& h : holds) {
    if (!h.active) continue;
    h.active = false;
    b2Body* b = h.body;
    if (b->GetType() == b2_dynamicBody) {
      b->SetAngularVelocity(b->GetAngularVelocity() - h.w);
    } else {
      b->SetAngularVelocity(0.0f);
      h.rb->held_ang_ = false;
    }
  }
}

void Physics::Impl::sync_out() {
  for (Rigidbody* rb : constrained) {
    b2Body* b = rb->body_;
    if (!b) continue;
    // Frozen axes go back to where they were held; free ones (a move included) are kept.
    b2Vec2 p = b->GetPosition();
    b2Vec2 v = b->GetLinearVelocity();
    if (rb->constraints_ & kFreezePositionX) {
      p.x = rb->frozen_pos_.x;
      v.x = 0.0f;
    } else {
      rb->frozen_pos_.x = p.x;
    }
    if (rb->constraints_ & kFreezePositionY) {
      p.y = rb->frozen_pos_.y;
      v.y = 0.0f;
    } else {
      rb->frozen_pos_.y = p.y;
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
    if (type == b2_kinematicBody && !s.rb->moved_lin_ && !s.rb->moved_ang_ && !s.rb->held_ang_ &&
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

void Physics::Impl::settle_suspended() {
  // Box2D renews a contact in a step only when one side is dynamic and one side awake.
  auto renewable = [](const Collider& a, const Collider& b) {
    if (a.fixtures_.empty() || b.fixtures_.empty()) return true;  // one side left the world
    const b2Body* ba = a.fixtures_.front()->GetBody();
    const b2Body* bb = b.fixtures_.front()->GetBody();
    bool dynamic = ba->GetType() == b2_dynamicBody || bb->GetType() == b2_dynamicBody;
    auto active = [](const b2Body* body) {
      return body->IsAwake() && body->GetType() != b2_staticBody;
    };
    return dynamic && (active(ba) || active(bb));
  };
  for (auto it = suspended.begin(); it != suspended.end();) {
    Collider* a = it->second.a.get();
    Collider* b = it->second.b.get();
    if (!a || !b) {
      it = suspended.erase(it);
      continue;
    }
    // A frozen item resting on the ground: Box2D keeps no contact between two held bodies,
    // but the two still touch. The contact waits until one of them moves again.
    // A body switched to dynamic finds its new contacts at the end of a step and renews
    // them in the next one: two steps settle it.
    if (!renewable(*a, *b)) {
      it->second.renewable_steps = 0;
      ++it;
      continue;
    }
    if (++it->second.renewable_steps < 2) {
      ++it;
      continue;
    }
    ContactEvent ev;
    ev.begin = false;
    ev.trigger = it->second.trigger;
    ev.a = it->second.a;
    ev.b = it->second.b;
    events.push_back(ev);
    it = suspended.erase(it);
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
        Stage::deliver(*to, [&](Component& c) {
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
      Stage::deliver(*to, [&](Component& c) {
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
    Stage::deliver(j->object(), [&](Component& c) { c.on_joint_break(*j); });
    destroy_joint(*j);
    destroy(*j);
  }
}

}  // namespace engine
