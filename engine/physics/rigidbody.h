#pragma once
// Rigid body component on Box2D. Colliders on this object and on child objects without
// a body of their own belong to it.
#include <cstdint>

#include "engine/core/component.h"

class b2Body;

namespace engine {

/// How the world moves a body: by forces, only by script moves, or not at all.
enum class BodyType { Dynamic, Kinematic, Static };
/// Force: applied over the step (newtons); Impulse: a kick at once (newton-seconds).
enum class ForceMode { Force, Impulse };

/// Constraint bits for set_constraints.
enum Constraint : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1,
  kFreezePositionY = 2,
  kFreezeRotation = 4,
  kFreezePosition = kFreezePositionX | kFreezePositionY,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// Describe-then-create settings; also readable and writable at run time.
struct RigidbodyDef {
  /// Body type the body is created with.
  BodyType type = BodyType::Dynamic;
  float mass = 1.0f;  // fixture densities are derived so that the body has this mass
  /// Multiplier of world gravity; 0 floats.
  float gravity_scale = 1.0f;
  /// Velocity lost per second, along the path and in turning (Box2D damping).
  float linear_damping = 0.0f;
  float angular_damping = 0.05f;
  /// Continuous collision against other moving bodies, for small fast things.
  bool bullet = false;
};

/// Moves its object by physics; the colliders of its object and body-less children shape it.
class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  /// Body with these settings; it joins the world when its object is enabled in a loaded scene.
  explicit Rigidbody(const RigidbodyDef& def) : def_(def) {}
  ~Rigidbody() override;

  /// Type as last set; a fully frozen dynamic body still says Dynamic.
  [[nodiscard]] BodyType body_type() const { return def_.type; }
  /// Changes the type at once, keeping position and constraints.
  void set_body_type(BodyType t);
  /// True when the type is Kinematic.
  [[nodiscard]] bool is_kinematic() const { return def_.type == BodyType::Kinematic; }
  /// true: kinematic; false: dynamic.
  void set_kinematic(bool k) { set_body_type(k ? BodyType::Kinematic : BodyType::Dynamic); }

  /// Mass in kilograms; colliders' densities follow it.
  [[nodiscard]] float mass() const { return def_.mass; }
  /// Values at or below 0 become a tiny positive mass.
  void set_mass(float m);
  /// Multiplier of world gravity.
  [[nodiscard]] float gravity_scale() const { return def_.gravity_scale; }
  /// Also wakes the body, so a body at rest starts falling.
  void set_gravity_scale(float g);
  /// Velocity lost per second, along the path and in turning; 0 keeps all.
  void set_damping(float linear, float angular);

  /// World position and rotation (degrees) of the body.
  [[nodiscard]] Vec2 position() const;
  /// Degrees counter-clockwise; the object's own until the body joined the world.
  [[nodiscard]] float rotation() const;
  /// World units per second; zero before the body joined the world.
  [[nodiscard]] Vec2 velocity() const;
  /// Frozen axes stay 0; ignored before the body joined the world and while fully frozen.
  void set_velocity(Vec2 v);
  /// Degrees per second.
  [[nodiscard]] float angular_velocity() const;
  void set_angular_velocity(float deg_per_s);

  /// Pushes at the centre of mass; only dynamic bodies in the world move, others ignore it.
  void add_force(Vec2 f, ForceMode mode = ForceMode::Force);
  /// Pushes at a world point, which also turns the body; dynamic bodies only.
  void add_force_at_position(Vec2 f, Vec2 world_point, ForceMode mode = ForceMode::Force);
  /// Turns a dynamic body (newton-metres, or an angular impulse); others ignore it.
  void add_torque(float t, ForceMode mode = ForceMode::Force);

  /// Moves to the position within the next physics step (through velocity), so contacts and
  /// joints see the motion. Works for kinematic and dynamic bodies; the move leaves no speed
  /// of its own behind (a kinematic body stops, a dynamic one keeps what contacts gave it).
  void move_position(Vec2 p);
  /// Same for the rotation (degrees, unwrapped: the body turns the short way from its angle).
  void move_rotation(float deg);

  /// Turns the body each physics step by `rate` times the step length (clamped to 1) of the
  /// short way to `target_deg`, as a rotation move; held until released. The step does it
  /// for every held body in one pass, so a ragdoll's segments need no hook of their own.
  void hold_rotation(float target_deg, float rate);
  /// Stops a hold_rotation; the body keeps the speed it has.
  void release_rotation();
  /// True while a hold_rotation is in force.
  [[nodiscard]] bool holds_rotation() const { return has_hold_; }

  /// Frozen axes as Constraint bits.
  [[nodiscard]] std::uint32_t constraints() const { return constraints_; }
  /// Freezing everything holds a dynamic body like a kinematic one; frozen position axes
  /// alone are held by resetting them around each step.
  void set_constraints(std::uint32_t c);

  /// Wakes a sleeping body; before it joined the world it does nothing.
  void wake_up();
  /// World point of the centre of mass.
  [[nodiscard]] Vec2 world_center_of_mass() const;

  /// Box2D body (engine internals only); nullptr until the body joined the world.
  [[nodiscard]] b2Body* native() const { return body_; }

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class Physics;
  friend class Collider;
  RigidbodyDef def_;
  std::uint32_t constraints_ = kFreezeNone;
  b2Body* body_ = nullptr;
  // Pending kinematic-style moves, applied at the next step.
  bool has_move_pos_ = false, has_move_rot_ = false;
  Vec2 move_pos_;
  float move_rot_ = 0.0f;
  int index_ = -1;  // slot in the physics body list
  int depth_ = 0;   // tree depth: write-back runs parents first
  bool in_move_list_ = false;
  bool in_constrained_list_ = false;
  bool frozen_kinematic_ = false;  // fully frozen dynamic body held as kinematic
  bool flipped_ = false;           // mirrored when last synced: its joints were made so
  // Rotation hold (see hold_rotation); the step's list has it while the body exists.
  bool has_hold_ = false;
  bool held_ang_ = false;  // a kinematic body turned by its hold this step
  float hold_target_ = 0.0f, hold_rate_ = 0.0f;
  int hold_index_ = -1;
  // Set by the step for a move in flight.
  Vec2 move_lin_vel_;
  float move_ang_vel_ = 0.0f;
  bool moved_lin_ = false, moved_ang_ = false;
  Vec2 frozen_pos_;
};

}  // namespace engine
