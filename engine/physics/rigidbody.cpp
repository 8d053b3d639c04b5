/*
 * Carries a body's settings between the component and Box2D. The setters store their value first
 * and touch the native body only if one exists, so settings made early are replayed when on_enable
 * reaches create_body. That call makes the body, adopts colliders, then applies mass, constraints
 * and any hold, in that order. destroy_body undoes this and offers the colliders to another body.
 * The world keeps raw pointers to the component in its bodies, moves, constrained and holds lists,
 * while flags and indices in the component mirror its membership, so both sides must change
 * together.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/stage.h"
#include "engine/physics/physics_impl.h"

namespace engine {

namespace {}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::set_body_type(BodyType t) {
  def_.type = t;
  if (!body_) return;
  if (Physics::Impl* w = world_of(*this)) {
    // The native type can differ from t: a Dynamic body with all axes frozen maps to kinematic, so
    // switching between Kinematic and Dynamic may need no native change at all.
    b2BodyType native = w->native_type(*this);
    if (body_->GetType() != native) {
      Physics::Impl::RebuildScope scope(*w);
      body_->SetType(native);
      w->sweep.statics_changed();
      w->update_mass(*this);
    }
    // Needed even when the native type stayed the same, because frozen_kinematic_ also depends on
    // def_.type. After a switch above, the types already match and no second one happens.
    w->apply_constraints(*this);
  }
}

void Rigidbody::set_mass(float m) {
  // Written so that NaN fails the comparison too and becomes 1e-4, like zero and negative values.
  def_.mass = m > 0.0f ? m : 1e-4f;
  if (Physics::Impl* w = world_of(*this); w && body_) w->update_mass(*this);
}

void Rigidbody::set_gravity_scale(float g) {
  def_.gravity_scale = g;
  if (body_) {
    body_->SetGravityScale(g);
    body_->SetAwake(true);
  }
}

void Rigidbody::set_damping(float linear, float angular) {
  def_.linear_damping = linear;
  def_.angular_damping = angular;
  if (body_) {
    body_->SetLinearDamping(linear);
    body_->SetAngularDamping(angular);
  }
}

Vec2 Rigidbody::position() const {
  return body_ ? from_b2(body_->GetPosition()) : object().position();
}

float Rigidbody::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : object().rotation();
}

Vec2 Rigidbody::velocity() const {
  return body_ ? from_b2(body_->GetLinearVelocity()) : Vec2{};
}

void Rigidbody::set_velocity(Vec2 v) {
  // A fully frozen body is kinematic in Box2D and would really travel at a velocity set here, so
  // the call is dropped.
  if (!body_ || frozen_kinematic_) return;
  if (constraints_ & kFreezePositionX) v.x = 0.0f;
  if (constraints_ & kFreezePositionY) v.y = 0.0f;
  body_->SetLinearVelocity(to_b2(v));
  if (v.length_squared() > 0.0f) body_->SetAwake(true);
}

float Rigidbody::angular_velocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void Rigidbody::set_angular_velocity(float deg_per_s) {
  if (!body_ || frozen_kinematic_ || (constraints_ & kFreezeRotation)) return;
  body_->SetAngularVelocity(deg_per_s * kDeg2Rad);
  if (deg_per_s != 0.0f) body_->SetAwake(true);
}

void Rigidbody::add_force(Vec2 f, ForceMode mode) {
  // Tests the native type, not def_.type, so a fully frozen dynamic body ignores forces as well.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode::Impulse)
    body_->ApplyLinearImpulseToCenter(to_b2(f), true);
  else
    body_->ApplyForceToCenter(to_b2(f), true);
}

void Rigidbody::add_force_at_position(Vec2 f, Vec2 world_point, ForceMode mode) {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode::Impulse)
    body_->ApplyLinearImpulse(to_b2(f), to_b2(world_point), true);
  else
    body_->ApplyForce(to_b2(f), to_b2(world_point), true);
}

void Rigidbody::add_torque(float t, ForceMode mode) {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode::Impulse)
    body_->ApplyAngularImpulse(t, true);
  else
    body_->ApplyTorque(t, true);
}

void Rigidbody::move_position(Vec2 p) {
  Physics::Impl* w = world_of(*this);
  // With no body to steer, the object is placed at once; otherwise the target waits for the step,
  // and a later call before then replaces it.
  if (!body_ || !w) {
    if (has_object()) object().set_position(p);
    return;
  }
  move_pos_ = p;
  has_move_pos_ = true;
  if (!in_move_list_) {
    w->moves.push_back(this);
    in_move_list_ = true;
  }
}

void Rigidbody::move_rotation(float deg) {
  Physics::Impl* w = world_of(*this);
  if (!body_ || !w) {
    if (has_object()) object().set_rotation(deg);
    return;
  }
  move_rot_ = deg;
  has_move_rot_ = true;
  // The flag is shared with move_position, so a body with both targets pending is listed once.
  if (!in_move_list_) {
    w->moves.push_back(this);
    in_move_list_ = true;
  }
}

void Rigidbody::hold_rotation(float target_deg, float rate) {
  hold_target_ = target_deg;
  hold_rate_ = rate;
  // The slot holds its own copies of target and rate, so a hold already listed is updated in
  // place. Without a slot, has_hold_ makes create_body add one later.
  if (hold_index_ >= 0) {
    if (Physics::Impl* w = world_of(*this)) {
      Physics::Impl::HoldSlot& h = w->holds[static_cast<std::size_t>(hold_index_)];
      h.target = target_deg;
      h.rate = rate;
    }
    return;
  }
  has_hold_ = true;
  if (Physics::Impl* w = world_of(*this); w && body_) w->add_hold(*this);
}

void Rigidbody::release_rotation() {
  // Clearing the flag keeps create_body from restoring the hold. destroy_body drops only the slot,
  // so an unreleased hold survives disabling and enabling.
  has_hold_ = false;
  if (Physics::Impl* w = world_of(*this)) w->drop_hold(*this);
}

void Rigidbody::set_constraints(std::uint32_t c) {
  constraints_ = c & kFreezeAll;
  if (Physics::Impl* w = world_of(*this); w && body_) w->apply_constraints(*this);
}

void Rigidbody::wake_up() {
  if (body_) body_->SetAwake(true);
}

Vec2 Rigidbody::world_center_of_mass() const {
  return body_ ? from_b2(body_->GetWorldCenter()) : object().position();
}

void Rigidbody::awake() {}

void Rigidbody::on_enable() {
  if (Physics::Impl* w = world_of(*this)) w->create_body(*this);
}

void Rigidbody::on_disable() {
  if (Physics::Impl* w = world_of(*this)) w->destroy_body(*this);
}

void Rigidbody::on_destroy() {
  // Does nothing if on_disable already removed the body, since destroy_body returns on a null
  // body_.
  if (Physics::Impl* w = world_of(*this)) w->destroy_body(*this);
}

// Box2D side of the body.

namespace {
template <class T>
void erase_value(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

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
  // Box2D cannot create bodies while the world is locked in a step; this call then leaves body_
  // null.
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
  rb.flipped_ = o.world_flipped();
  // Taken before push_back, so the old size is the index of the new slot.
  rb.index_ = static_cast<int>(bodies.size());
  bodies.push_back({&rb, rb.body_, &o, o.sync_stamp(), has_body_above(o)});
  order_dirty = true;
  // Colliders come first because update_mass derives the density from the area of the fixtures on
  // the body.
  adopt(rb);
  update_mass(rb);
  apply_constraints(rb);
  if (rb.has_hold_) add_hold(rb);
}

void Physics::Impl::add_hold(Rigidbody& rb) {
  if (rb.hold_index_ >= 0 || !rb.body_) return;
  rb.hold_index_ = static_cast<int>(holds.size());
  bool locked = (rb.constraints_ & kFreezeRotation) != 0;
  holds.push_back({&rb, rb.body_, rb.hold_target_, rb.hold_rate_, 0.0f, locked, false});
}

// Removes by moving the last slot into the gap. Dropping slot 1 of 4 copies slot 3 into 1 and sets
// that body's hold_index_ to 1. The order of holds is therefore not stable, and a stale index is
// caught by comparing rb.
void Physics::Impl::drop_hold(Rigidbody& rb) {
  int i = rb.hold_index_;
  rb.hold_index_ = -1;
  if (i < 0 || static_cast<std::size_t>(i) >= holds.size() ||
      holds[static_cast<std::size_t>(i)].rb != &rb)
    return;
  if (static_cast<std::size_t>(i) + 1 < holds.size()) {
    HoldSlot& h = holds[static_cast<std::size_t>(i)];
    h = holds.back();
    h.rb->hold_index_ = i;
  }
  holds.pop_back();
}

// Walks the active subtree with an explicit stack and attaches enabled colliders not yet owned by
// this body. A child with its own active body ends the walk on that branch; a disabled body does
// not.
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
  // The lists hold raw pointers, so the body must leave them before it goes. Pending moves are
  // discarded, not kept for the next enable.
  if (rb.in_move_list_) erase_value(moves, &rb);
  if (rb.in_constrained_list_) erase_value(constrained, &rb);
  rb.in_move_list_ = rb.in_constrained_list_ = false;
  rb.has_move_pos_ = rb.has_move_rot_ = false;
}

void Physics::Impl::destroy_body(Rigidbody& rb) {
  if (!rb.body_) return;
  // Owners are gathered before any detaching, so the fixture list is not changed while it is
  // walked. One collider can have several fixtures, hence the duplicate check.
  std::vector<Collider*> homeless;
  for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) {
    Collider* c = collider_of(f);
    if (c && std::find(homeless.begin(), homeless.end(), c) == homeless.end())
      homeless.push_back(c);
  }
  for (Collider* c : homeless) detach_collider(*c);
  drop_from_lists(rb);
  drop_hold(rb);
  swap_remove_slot(bodies, &rb, &BodySlot::rb);
  order_dirty = true;
  b2Body* body = rb.body_;
  // Cleared before the native body is destroyed, so calls into this component from then on take
  // their bodyless path.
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
    // At density 1 the mass equals the area. With mass 6 and fixtures of area 1 and 2, the density
    // becomes 2 and the fixtures weigh 2 and 4.
    f->GetShape()->ComputeMass(&md, 1.0f);
    area += md.mass;
  }
  // Repeats the guard of set_mass, since a RigidbodyDef can bring in a mass that never went
  // through it.
  float mass = rb.def_.mass > 0.0f ? rb.def_.mass : 1e-4f;
  if (area > 0.0f) {
    // Densities, not a mass override: Box2D recomputes the mass on type changes by itself.
    float density = mass / area;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(density);
    // SetDensity alone leaves the body's mass unchanged until this call.
    body->ResetMassData();
  } else if (body->GetType() == b2_dynamicBody) {
    // No area means no fixtures, or only shapes without any, such as edges. The mass is then set
    // directly, with a small inertia so that the body can still turn.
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
    RebuildScope scope(*this);  // touching contacts carry on through the switch
    body->SetType(want);
    update_mass(rb);
  }
  rb.frozen_kinematic_ = want == b2_kinematicBody && rb.def_.type == BodyType::Dynamic;
  // A kinematic body keeps coasting at its last velocity, so freezing has to stop it explicitly.
  if (rb.frozen_kinematic_) {
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0.0f);
  }
  // Only frozen position axes need the list; rotation is handled by the fixed-rotation flag. A
  // body of type Kinematic with all bits set still counts as partial, because frozen_kinematic_ is
  // for Dynamic ones.
  bool partial = !rb.frozen_kinematic_ && (rb.constraints_ & kFreezePosition) != 0;
  if (partial && !rb.in_constrained_list_) {
    constrained.push_back(&rb);
    rb.in_constrained_list_ = true;
  } else if (!partial && rb.in_constrained_list_) {
    erase_value(constrained, &rb);
    rb.in_constrained_list_ = false;
  }
  // Each call anchors the frozen axes at the place where the body is now.
  rb.frozen_pos_ = from_b2(body->GetPosition());
  if (rb.hold_index_ >= 0)
    holds[static_cast<std::size_t>(rb.hold_index_)].locked =
        (rb.constraints_ & kFreezeRotation) != 0;
  body->SetAwake(true);
}

}  // namespace engine
