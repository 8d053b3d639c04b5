#pragma once
// The play scene's short messages: one under the top row, one by the coin counter.
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace content {

void add_toasts(engine::Scene& scene, engine::Object& canvas);

}  // namespace content
