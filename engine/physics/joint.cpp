/*
 * Turns joint components into Box2D joints and keeps both sides in step. Enabling a joint only
 * queues it in `pending_joints`; the next flush runs `create_joint`, which checks the bodies and
 * then has `create_native` build the hinge or weld. A made joint moves to the `joints` list, whose
 * slots hold the break limits that the physics step compares with the reactions. `destroy_joint`
 * takes a joint out of whichever list it is in. Mirroring a body remakes its joints through a
 * third list, `remirror`, around the angle they were first made at.
 */
#include "engine/physics/joint.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/stage.h"
#include "engine/physics/physics_impl.h"

namespace engine {

namespace {

struct Frame {
  b2Body* a = nullptr;  // connected body (or the world)
  b2Body* b = nullptr;  // this object's body
  b2Vec2 local_a, local_b;
  float reference = 0.0f;
};

// Anchors: `anchor` in this object's space, `connected_anchor` in the connected object's space
// (world space without a connected body).
Frame frame_of(Joint& j, Physics::Impl& w) {
  // Relies on `create_joint` having checked that both bodies exist: nothing here tests `own` or
  // the native bodies.
  Frame f;
  Rigidbody* own = j.object().get_component<Rigidbody>();
  Rigidbody* other = j.connected_body.get();
  f.b = own->native();
  f.a = other ? other->native() : w.ground;
  Vec2 world = j.object().transform_point(j.anchor);
  // The computed anchor is written back to the public field. Both anchors then name the same world
  // point, so the new joint starts with no gap to close.
  if (j.auto_configure_connected_anchor)
    j.connected_anchor = other ? other->object().inverse_transform_point(world) : world;
  Vec2 world_a = other ? other->object().transform_point(j.connected_anchor) : j.connected_anchor;
  // Goes through world space because Box2D bodies carry no scale: `transform_point` applies the
  // object's scale, `GetLocalPoint` undoes only the body's position and rotation.
  f.local_a = f.a->GetLocalPoint(to_b2(world_a));
  f.local_b = f.b->GetLocalPoint(to_b2(world));
  f.reference = j.reference_for(f.b->GetAngle() - f.a->GetAngle());
  return f;
}

// Limits as Box2D takes them: mirrored on a mirrored object, in radians, lower first.
void native_limits(const HingeJoint& h, float& lower, float& upper) {
  lower = h.lower_angle;
  upper = h.upper_angle;
  // Seen in a mirror, a turn one way is a turn the other way.
  if (h.object().world_flipped()) {
    // Negating also swaps the roles of the ends: -10 to 45 degrees becomes -45 to 10.
    lower = -h.upper_angle;
    upper = -h.lower_angle;
  }
  // Box2D expects lower <= upper, so limits given as 30 and -30 are taken as -30 to 30.
  if (lower > upper) std::swap(lower, upper);
  lower *= kDeg2Rad;
  upper *= kDeg2Rad;
}

// The bodies, anchors and reference angle every joint kind shares.
template <class Def>
void set_frame(Def& def, const Frame& f, bool collide) {
  // The connected body is A and this object's is B, so a positive joint angle is this body turning
  // counter-clockwise against the other.
  def.bodyA = f.a;
  def.bodyB = f.b;
  def.localAnchorA = f.local_a;
  def.localAnchorB = f.local_b;
  def.referenceAngle = f.reference;
  def.collideConnected = collide;
}

}  // namespace

Joint::Joint(const JointDef& def)
    : connected_body(def.connected_body),
      anchor(def.anchor),
      connected_anchor(def.connected_anchor),
      auto_configure_connected_anchor(def.auto_configure_connected_anchor),
      break_force(def.break_force),
      break_torque(def.break_torque),
      enable_collision(def.enable_collision) {}

Joint::~Joint() = default;

float Joint::reference_for(float current) {
  bool flipped = object().world_flipped();
  // The stored angle is not overwritten here, so repeated flips cannot drift: made at 0.3 rad, the
  // joint gets -0.3 when mirrored and 0.3 again when turned back.
  if (keep_reference_)  // seen in a mirror, the angle between the bodies is the opposite one
    return flipped == made_flipped_ ? made_reference_ : -made_reference_;
  made_reference_ = current;
  made_flipped_ = flipped;
  return current;
}

Vec2 Joint::reaction_force() const {
  Physics::Impl* w = world_of(*this);
  if (!joint_ || !w) return {};
  // Box2D stores the impulse of a step; the inverse of that step's length turns it into a force.
  return from_b2(joint_->GetReactionForce(1.0f / w->last_dt));
}

float Joint::reaction_torque() const {
  Physics::Impl* w = world_of(*this);
  if (!joint_ || !w) return 0.0f;
  return joint_->GetReactionTorque(1.0f / w->last_dt);
}

Vec2 Joint::world_anchor() const {
  if (joint_) return from_b2(joint_->GetAnchorB());
  return object().transform_point(anchor);
}

void Joint::set_break_limits(float force, float torque) {
  break_force = force;
  break_torque = torque;
  // The step reads the copy in the joint's slot, not these fields, so a live joint needs its slot
  // rewritten.
  if (Physics::Impl* w = world_of(*this)) w->refresh_break_limits(*this);
}

void Joint::rebuild() {
  Physics::Impl* w = world_of(*this);
  if (!w) return;
  w->destroy_joint(*this);
  if (is_active_and_enabled() && !broken_) w->request_joint(*this);
}

void Joint::start() {}

void Joint::on_enable() {
  // Made at the next step (or at the end of a spawn), so the fields set right after
  // add_component count.
  if (Physics::Impl* w = world_of(*this); w && !broken_) w->defer_joint(*this);
}

void Joint::on_disable() {
  // Enabling again makes a new joint, with the angle the bodies have then as its reference.
  if (Physics::Impl* w = world_of(*this)) w->destroy_joint(*this);
}

void Joint::on_destroy() {
  if (Physics::Impl* w = world_of(*this)) w->destroy_joint(*this);
}

HingeJoint::HingeJoint(const HingeJointDef& def)
    : Joint(def),
      use_limits(def.use_limits),
      lower_angle(def.lower_angle),
      upper_angle(def.upper_angle),
      use_motor(def.use_motor),
      motor_speed(def.motor_speed),
      max_motor_torque(def.max_motor_torque) {}

float HingeJoint::joint_angle() const {
  if (!joint_) return 0.0f;
  return static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg;
}

void HingeJoint::set_limits(bool use, float lower, float upper) {
  // Stored before the early return, so a joint not made yet picks them up in `create_native`;
  // `native_limits` below reads these fields too.
  use_limits = use;
  lower_angle = lower;
  upper_angle = upper;
  if (!joint_) return;
  auto* native = static_cast<b2RevoluteJoint*>(joint_);
  float lo = 0.0f, hi = 0.0f;
  native_limits(*this, lo, hi);
  native->SetLimits(lo, hi);
  native->EnableLimit(use);
  native->GetBodyB()->SetAwake(true);
}

void HingeJoint::set_motor(bool use, float speed, float max_torque) {
  use_motor = use;
  motor_speed = speed;
  max_motor_torque = max_torque;
  if (!joint_) return;
  auto* native = static_cast<b2RevoluteJoint*>(joint_);
  native->SetMotorSpeed(speed * kDeg2Rad);
  native->SetMaxMotorTorque(max_torque);
  native->EnableMotor(use);
  native->GetBodyB()->SetAwake(true);
}

b2Joint* HingeJoint::create_native() {
  Physics::Impl* w = world_of(*this);
  if (!w) return nullptr;
  Frame f = frame_of(*this, *w);
  b2RevoluteJointDef def;
  set_frame(def, f, enable_collision);
  def.enableLimit = use_limits;
  native_limits(*this, def.lowerAngle, def.upperAngle);
  def.enableMotor = use_motor;
  def.motorSpeed = motor_speed * kDeg2Rad;
  def.maxMotorTorque = max_motor_torque;
  return w->world.CreateJoint(&def);
}

b2Joint* FixedJoint::create_native() {
  Physics::Impl* w = world_of(*this);
  if (!w) return nullptr;
  Frame f = frame_of(*this, *w);
  b2WeldJointDef def;
  set_frame(def, f, enable_collision);
  // Zero stiffness makes the weld's angle rigid instead of a spring.
  def.stiffness = 0.0f;
  def.damping = 0.0f;
  return w->world.CreateJoint(&def);
}

// Box2D side of the joint.

// ---------------------------------------------------------------------------------------
// Joints

Physics::Impl::JointSlot Physics::Impl::joint_slot(Joint& j) {
  constexpr float kNever = std::numeric_limits<float>::infinity();
  float f = j.break_force, t = j.break_torque;
  JointSlot s{&j, j.joint_, kNever, kNever, false};
  // Squared to match the step's test on the squared force: a limit of 50 is kept as 2500. A
  // negative limit becomes -1, which every squared length exceeds; squaring -5 would give a real
  // threshold of 25. Infinite and NaN limits stay at `kNever`.
  if (std::isfinite(f)) s.force_sq = f < 0.0f ? -1.0f : f * f;
  if (std::isfinite(t)) s.torque = t;
  s.breakable = s.force_sq != kNever || s.torque != kNever;
  return s;
}

void Physics::Impl::refresh_break_limits(Joint& j) {
  if (JointSlot* s = slot_of(joints, &j, &JointSlot::joint)) *s = joint_slot(j);
}

void Physics::Impl::queue_remirror(Rigidbody& rb) {
  if (!rb.body_) return;
  for (b2JointEdge* e = rb.body_->GetJointList(); e; e = e->next) {
    auto* j = reinterpret_cast<Joint*>(e->joint->GetUserData().pointer);
    // A joint is in the edge list of both its bodies, so when both are mirrored it turns up twice;
    // the flag queues it once.
    if (!j || j->remirror_queued_) continue;
    j->remirror_queued_ = true;
    remirror.emplace_back(j);
  }
}

void Physics::Impl::remake_mirrored() {
  // After the sync: both bodies of each joint stand in their mirrored poses now.
  auto list = std::move(remirror);
  remirror.clear();
  for (auto& r : list) {
    Joint* j = r.get();
    if (!j) continue;
    j->remirror_queued_ = false;
    if (!j->joint_ || j->broken_) continue;
    destroy_joint(*j);
    // Raised only around the request, where `create_native` asks for the reference angle. Without
    // it the hinge would measure its limits from the current pose instead of the original one.
    j->keep_reference_ = true;
    request_joint(*j);
    j->keep_reference_ = false;
  }
}

void Physics::Impl::request_joint(Joint& j) {
  if (j.joint_ || j.broken_) return;
  bool dead = false;
  // A dead joint can never be made, so it is not queued; any other failure waits for the next
  // flush.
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
  // Box2D refuses to create or destroy joints while it is stepping; false with `dead` unset means
  // try again later.
  if (world.IsLocked()) return false;
  if (j.joint_) return true;
  // The connected body was destroyed: the joint stays loose instead of pinning to the world.
  if (j.connected_body.was_set() && !j.connected_body) {
    dead = true;
    return false;
  }
  Rigidbody* own = j.object().get_component<Rigidbody>();
  if (!own || !own->body_) return false;
  Rigidbody* other = j.connected_body.get();
  // Box2D does not allow a joint from a body to itself.
  if (other == own) {
    dead = true;
    return false;
  }
  if (other && !other->body_) return false;
  j.joint_ = j.create_native();
  if (!j.joint_) return false;
  // The way back from the Box2D joint to its component, used by `SayGoodbye` and `queue_remirror`.
  j.joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
  // Taken before the push, so it is the new slot's index: 3 when three joints are already listed.
  // `joint_slot` copies `joint_`, which therefore has to be set by now.
  j.index_ = static_cast<int>(joints.size());
  joints.push_back(joint_slot(j));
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
  swap_remove_slot(joints, &j, &JointSlot::joint);
  b2Joint* native = j.joint_;
  j.joint_ = nullptr;
  // Box2D calls `SayGoodbye` only for joints that go down with a body, not for this call, so the
  // slot and pointer are cleared by hand above.
  world.DestroyJoint(native);
}

void Physics::Impl::flush_pending_joints() {
  if (pending_joints.empty()) return;
  // Joints that still cannot be made are pushed back onto `pending_joints`, so the walk runs over
  // a list of its own and tries each entry once per flush.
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

}  // namespace engine
