#pragma once
// Runaway-body guard: a body whose pose or speed is no longer finite, or that has left the
// world's bounds, is taken out with its object after the step, so one bad body never
// poisons the world or a state dump.
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace engine {

/// The box a body must stay inside; far beyond every wall of every scene by default.
struct WorldBounds {
  /// Lower left and upper right corners, world units.
  Vec2 min{-1000.0f, -1000.0f};
  Vec2 max{1000.0f, 1000.0f};
  /// True when p lies inside or on the edge.
  [[nodiscard]] bool contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

/// The bounds of the world's guard.
[[nodiscard]] WorldBounds world_bounds(Physics& physics);
/// Sets them (a scene much larger than the default); a box that is empty or not finite is
/// ignored.
void set_world_bounds(Physics& physics, WorldBounds bounds);

/// Kept by the physics world; `check` runs once at the end of every step.
class RunawayGuard {
 public:
  /// A body whose position leaves these is a runaway (so is one with a pose not finite).
  WorldBounds bounds;
  /// Deactivates and destroys the object of every runaway body, one log line each.
  void check(Physics::Impl& world);

 private:
  std::vector<Rigidbody*> lost_;  // reused, so a clean step allocates nothing
};

}  // namespace engine
