#pragma once
// The livings of a sandbox map: the livings controller, its walls and splat parent, and the
// living templates the side bar drags in.
#include <memory>
#include <vector>

#include "bodies/Walls_Data.h"
#include "engine/core/scene.h"

class livings_controller;

namespace content {

/// Adds a map's livings controller: its walls in nearest-wall order (horizontal surfaces
/// first), splat parent, sound source, and the living templates (human, footless, heavy,
/// small) splatting within the map's bands. The map starts with no livings.
livings_controller& add_livings_to_map(engine::Scene& scene,
                                       const std::vector<engine::Object*>& walls,
                                       std::shared_ptr<const Walls_Data> splats);

}  // namespace content
