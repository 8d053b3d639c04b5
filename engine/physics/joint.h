#pragma once
// Hinge and fixed joints from this object's body to a connected body.
#include <limits>

#include "engine/core/component.h"

class b2Joint;

namespace engine {

class Rigidbody;

/// Describe-then-create settings every joint has: the fields and defaults of a Joint (see
/// there), which keeps them as its own.
struct JointDef {
  /// The other body; empty: the joint holds this body to the world.
  Ref<Rigidbody> connected_body{};
  /// Anchor in this object's local space.
  Vec2 anchor{};
  /// Anchor in the connected body's local space, when not computed.
  Vec2 connected_anchor{};
  /// Computes connected_anchor from `anchor`.
  bool auto_configure_connected_anchor = true;
  /// Reaction force and torque above which the joint breaks.
  float break_force = std::numeric_limits<float>::infinity();
  float break_torque = std::numeric_limits<float>::infinity();
  /// The two bodies collide with each other too.
  bool enable_collision = false;
};

/// A hinge described: the common settings, then the limits and motor of a HingeJoint.
struct HingeJointDef : JointDef {
  /// Keeps the angle between lower_angle and upper_angle (degrees).
  bool use_limits = false;
  /// Limits in degrees from the angle the bodies had when the joint was made.
  float lower_angle = 0.0f;
  float upper_angle = 0.0f;
  /// Drives the joint at motor_speed with at most max_motor_torque.
  bool use_motor = false;
  /// Degrees per second.
  float motor_speed = 0.0f;
  /// Newton-metres the motor may use.
  float max_motor_torque = 0.0f;
};

/// A fixed joint described: only the common settings.
struct FixedJointDef : JointDef {};

/// Base of the joints: holds this object's body to the connected one (or to the world).
class Joint : public Component {
 public:
  Joint() : Joint(JointDef{}) {}
  /// A joint made from its description.
  explicit Joint(const JointDef& def);
  ~Joint() override;

  /// The other body; empty: the joint holds this body to a fixed point in the world.
  Ref<Rigidbody> connected_body;
  /// Anchor in this object's local space.
  Vec2 anchor;
  /// Anchor in the connected body's local space; computed from `anchor` when auto.
  Vec2 connected_anchor;
  /// Computes connected_anchor from `anchor` when the joint is made.
  bool auto_configure_connected_anchor;
  /// Reaction force / torque above which the joint breaks after a step. Read when the
  /// joint is made; on a live joint change them through set_break_limits.
  float break_force;
  float break_torque;
  /// Sets both break limits, at once on a live joint.
  void set_break_limits(float force, float torque);
  /// The two bodies collide with each other too.
  bool enable_collision;

  /// Reaction of the last step.
  [[nodiscard]] Vec2 reaction_force() const;
  /// Reaction torque of the last step.
  [[nodiscard]] float reaction_torque() const;
  /// World position of the anchor.
  [[nodiscard]] Vec2 world_anchor() const;
  /// The Box2D joint is made at the next physics step after the joint is enabled (or at the
  /// end of a spawn), so fields set right after add_component count.
  /// Rebuilds the Box2D joint (after changing bodies, anchors or limits).
  void rebuild();
  /// Box2D joint (engine internals only); nullptr until it is made.
  [[nodiscard]] b2Joint* native() const { return joint_; }
  /// Reference angle for a native joint made now with the bodies at `current` to each other
  /// (engine internals).
  float reference_for(float current);

  void start() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 protected:
  virtual b2Joint* create_native() = 0;

  b2Joint* joint_ = nullptr;

 private:
  friend class Physics;
  friend class HingeJoint;
  friend class FixedJoint;
  bool broken_ = false;
  bool pending_ = false;  // waiting for both bodies to exist
  int index_ = -1;        // slot in the physics joint list
  // Angle between the bodies when the joint was made, and whether this object was mirrored
  // then: a live mirror remakes the joint around the mirrored angle, not the current one.
  float made_reference_ = 0.0f;
  bool made_flipped_ = false;
  bool keep_reference_ = false;
  bool remirror_queued_ = false;
};

/// Lets the bodies turn about the anchor, within limits and driven by a motor if asked.
class HingeJoint : public Joint {
 public:
  HingeJoint() : HingeJoint(HingeJointDef{}) {}
  /// A hinge made from its description.
  explicit HingeJoint(const HingeJointDef& def);
  // Read when the joint is made; on a live joint change them through set_limits / set_motor.
  bool use_limits;
  /// Limits in degrees, relative to the angle between the bodies when the joint was made.
  /// A mirrored object (negative x scale) mirrors them.
  float lower_angle;
  float upper_angle;
  /// Drives the joint at motor_speed with at most max_motor_torque.
  bool use_motor;
  float motor_speed;  // degrees per second
  /// Newton-metres the motor may use.
  float max_motor_torque;
  /// Current angle between the bodies in degrees.
  [[nodiscard]] float joint_angle() const;
  /// Sets the limits, at once on a live joint.
  void set_limits(bool use, float lower, float upper);
  /// Sets the motor, at once on a live joint.
  void set_motor(bool use, float speed, float max_torque);

 protected:
  b2Joint* create_native() override;
};

/// Holds the bodies at the pose they had to each other when the joint was made.
class FixedJoint : public Joint {
 public:
  FixedJoint() : FixedJoint(FixedJointDef{}) {}
  /// A fixed joint made from its description.
  explicit FixedJoint(const FixedJointDef& def) : Joint(def) {}

 protected:
  b2Joint* create_native() override;
};

}  // namespace engine
