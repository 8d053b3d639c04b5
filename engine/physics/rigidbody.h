#pragma once
// Rigid body component on Box2D. Colliders on this object and on child objects without
// a body of their own belong to it.
#include <cstdint>

#include "engine/core/component.h"

class b2Body;

namespace engine {

enum class BodyType { Dynamic, Kinematic, Static };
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
  BodyType type = BodyType::Dynamic;
  float mass = 1.0f;  // fixture densities are derived so that the body has this mass
  float gravity_scale = 1.0f;
  float linear_damping = 0.0f;
  float angular_damping = 0.05f;
  bool bullet = false;
};

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  explicit Rigidbody(const RigidbodyDef& def) : def_(def) {}
  ~Rigidbody() override;

  [[nodiscard]] BodyType body_type() const { return def_.type; }
  void set_body_type(BodyType t);
  [[nodiscard]] bool is_kinematic() const { return def_.type == BodyType::Kinematic; }
  /// true: kinematic; false: dynamic.
  void set_kinematic(bool k) { set_body_type(k ? BodyType::Kinematic : BodyType::Dynamic); }

  [[nodiscard]] float mass() const { return def_.mass; }
  void set_mass(float m);
  [[nodiscard]] float gravity_scale() const { return def_.gravity_scale; }
  void set_gravity_scale(float g);
  void set_damping(float linear, float angular);

  /// World position and rotation (degrees) of the body.
  [[nodiscard]] Vec2 position() const;
  [[nodiscard]] float rotation() const;
  [[nodiscard]] Vec2 velocity() const;
  void set_velocity(Vec2 v);
  /// Degrees per second.
  [[nodiscard]] float angular_velocity() const;
  void set_angular_velocity(float deg_per_s);

  void add_force(Vec2 f, ForceMode mode = ForceMode::Force);
  void add_force_at_position(Vec2 f, Vec2 world_point, ForceMode mode = ForceMode::Force);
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
  void release_rotation();
  [[nodiscard]] bool holds_rotation() const { return has_hold_; }

  [[nodiscard]] std::uint32_t constraints() const { return constraints_; }
  /// Freezing everything holds a dynamic body like a kinematic one; frozen position axes
  /// alone are held by resetting them around each step.
  void set_constraints(std::uint32_t c);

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
