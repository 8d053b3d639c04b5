#pragma once
// The physics world: stepping, ray casts, ignored collider pairs, gravity.
#include <memory>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

class b2World;

namespace engine {

class Stage;

/// Layer whose colliders ray casts skip.
inline constexpr int kIgnoreRaycastLayer = 2;

/// What a ray cast hit; empty (false) when it hit nothing.
struct RaycastHit {
  /// The collider hit, or nullptr for no hit.
  Collider* collider = nullptr;
  /// Its object.
  Object* object = nullptr;
  /// Its body, or nullptr for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// Where the ray met the shape, in world space.
  Vec2 point;
  /// Unit normal of the shape at the point.
  Vec2 normal;
  /// From the ray's origin to the point, world units.
  float distance = 0.0f;
  /// True when something was hit.
  explicit operator bool() const { return collider != nullptr; }
};

/// How long the last step took, in milliseconds, by part.
struct PhysicsProfile {
  /// Box2D's step, its collide and solve phases, and the engine's own work around it.
  float step_ms = 0, collide_ms = 0, solve_ms = 0, sync_ms = 0;
};

/// The physics world of one runtime, on Box2D; rigid bodies and colliders join it as they enable.
class Physics {
 public:
  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// World gravity, world units per second squared (the game's default points down).
  [[nodiscard]] Vec2 gravity() const;
  /// Applies from the next step on.
  void set_gravity(Vec2 g);

  /// First collider hit from origin along direction within distance; colliders on layers
  /// outside layer_mask, on kIgnoreRaycastLayer, triggers and disabled ones are skipped, and
  /// so is a collider the ray starts inside.
  [[nodiscard]] RaycastHit raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                   unsigned layer_mask = ~0u) const;
  /// Draw order of a collider for picking; higher is on top.
  using PickOrder = int (*)(const Collider&);
  /// Topmost enabled collider containing the world point (pointer routing): the one with
  /// the highest `order`, then the most recently created. Triggers count;
  /// kIgnoreRaycastLayer does not.
  [[nodiscard]] Collider* overlap_point(Vec2 p, PickOrder order = nullptr) const;
  /// True when the world point lies inside a solid static shape (a wall): triggers and
  /// colliders on moving bodies do not count.
  [[nodiscard]] bool inside_static(Vec2 p) const;
  /// Makes two colliders pass through each other (or collide again).
  void ignore_collision(Collider& a, Collider& b, bool ignore = true);
  /// True when the pair is ignored or the two share a negative collision group.
  [[nodiscard]] bool is_ignoring(const Collider& a, const Collider& b) const;
  /// A negative collision group not handed out before (after 32767 of them, the oldest
  /// come round again): give it to colliders that must pass through each other.
  [[nodiscard]] int new_self_group();

  /// One physics step: body sync from objects, world step, write-back, joint breaks, events.
  /// The loop runs fixed_update hooks before calling this.
  void step(float dt);
  /// Timings of the last step.
  [[nodiscard]] PhysicsProfile last_profile() const;
  /// Contacts above which a step leaves Box2D's continuous pass out and sweeps only the bodies
  /// fast enough to cross the thinnest static shape; 0 sweeps always.
  void set_sweep_contact_budget(int contacts);
  /// See set_sweep_contact_budget.
  [[nodiscard]] int sweep_contact_budget() const;
  /// Bodies the last step swept.
  [[nodiscard]] int last_swept() const;
  /// Box2D world (engine internals only).
  [[nodiscard]] b2World* native();
  /// Serves the components of this stage and listens to its objects.
  void attach(Stage& stage);

  struct Impl;
  /// Engine internals only.
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
