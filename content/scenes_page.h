#pragma once
// The Scenes page of a sandbox map and the button on the top row that opens it.
#include "engine/core/scene.h"

namespace content {

void build_scenes_page(engine::Scene& scene, engine::Object& canvas, engine::Object& controllers);

}  // namespace content
