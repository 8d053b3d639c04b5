#pragma once
// The livings of a sandbox map: the livings controller, its walls and splat parent, and the
// living templates the side bar drags in.
#include "engine/core/scene.h"

class livings_controller;

namespace content {

/// Adds scene 1's livings controller (walls "ground", "up", "left", "right" found by name,
/// splat parent, sound source, living templates: human, footless, heavy, small). The map
/// starts with no livings.
livings_controller& add_livings_to_map(engine::Scene& scene);

}  // namespace content
