#include "engine/physics/rigidbody.h"

#include "engine/core/runtime_impl.h"
#include "engine/physics/physics_impl.h"

namespace engine {

namespace {}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::set_body_type(BodyType t) {
  def_.type = t;
  if (!body_) return;
  if (Physics::Impl* w = world_of()) {
    b2BodyType native = w->native_type(*this);
    if (body_->GetType() != native) {
      body_->SetType(native);
      w->update_mass(*this);
    }
    w->apply_constraints(*this);
  }
}

void Rigidbody::set_mass(float m) {
  def_.mass = m > 0.0f ? m : 1e-4f;
  if (Physics::Impl* w = world_of(); w && body_) w->update_mass(*this);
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
  Physics::Impl* w = world_of();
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
  Physics::Impl* w = world_of();
  if (!body_ || !w) {
    if (has_object()) object().set_rotation(deg);
    return;
  }
  move_rot_ = deg;
  has_move_rot_ = true;
  if (!in_move_list_) {
    w->moves.push_back(this);
    in_move_list_ = true;
  }
}

void Rigidbody::set_constraints(std::uint32_t c) {
  constraints_ = c & kFreezeAll;
  if (Physics::Impl* w = world_of(); w && body_) w->apply_constraints(*this);
}

void Rigidbody::wake_up() {
  if (body_) body_->SetAwake(true);
}

Vec2 Rigidbody::world_center_of_mass() const {
  return body_ ? from_b2(body_->GetWorldCenter()) : object().position();
}

void Rigidbody::awake() {}

void Rigidbody::on_enable() {
  if (Physics::Impl* w = world_of()) w->create_body(*this);
}

void Rigidbody::on_disable() {
  if (Physics::Impl* w = world_of()) w->destroy_body(*this);
}

void Rigidbody::on_destroy() {
  if (Physics::Impl* w = world_of()) w->destroy_body(*this);
}

}  // namespace engine
