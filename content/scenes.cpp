/*
 * Pairs scene numbers 0 to 3 with their builder functions on the given runtime; no scene is built
 * here.
 */
#include "content/scenes.h"

#include "content/map_layout.h"
#include "content/sandbox_map.h"
#include "content/start_menu.h"
#include "engine/runtime/runtime.h"

namespace content {

void register_scenes(engine::Runtime& rt) {
  rt.register_scene(0, build_start_menu);
  rt.register_scene(1, build_sandbox_map);
  rt.register_scene(2, build_pit_map);
  rt.register_scene(3, build_shaft_map);
}

}  // namespace content
