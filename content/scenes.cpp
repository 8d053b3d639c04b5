#include "content/scenes.h"

#include "engine/core/runtime.h"

namespace content {

// No scene content yet: the host falls back to the demo scene.
void register_scenes(engine::Runtime& /*rt*/) {}

}  // namespace content
