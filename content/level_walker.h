#pragma once
// The walking lesson's little two-legged walker: it steps and hops on the player's own keys,
// in a lit room under the first stretch of ground, out of the player's way.
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace content {

/// The walker's room: its floor from x0 to x1 at height `floor`, open up to `ceiling` (the
/// underside of the ground the player walks on).
struct CourseWalker {
  float x0 = 0.0f, x1 = 0.0f;
  float floor = 0.0f;
  float ceiling = 0.0f;
};

/// Builds the room and the walker (a `Movement` rig, named "Walker") standing in its middle.
void add_walker(engine::Scene& scene, const CourseWalker& room, engine::Color earth);

}  // namespace content
