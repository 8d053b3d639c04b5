#pragma once
// The livings of a sandbox map: the livings controller, its walls and splat parent, and the
// ragdolls standing in the map at start.
#include "engine/core/scene.h"

namespace content {

/// Adds scene 1's livings controller (walls "ground", "up", "left", "right" found by name,
/// splat parent, sound source, living templates) and two ragdolls standing on the floor.
void add_livings_to_map(engine::Scene& scene);

}  // namespace content
