#pragma once
// Sandbox scene 1: the first playable map.
#include "engine/core/scene.h"

namespace content {

/// Builds scene 1: camera, walls, pointer bounds, scene-area control, tool menu, item menu and
/// a dozen crates and balls.
void build_sandbox_map(engine::Scene& scene);

}  // namespace content

using content::build_sandbox_map;
