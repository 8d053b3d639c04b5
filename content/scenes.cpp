#include "content/scenes.h"

#include "content/level_scenes.h"
#include "content/map_layout.h"
#include "content/sandbox_map.h"
#include "content/start_menu.h"
#include "engine/runtime/runtime.h"
#include "saves/scene_slots.h"

namespace content {

void register_scenes(engine::Runtime& rt) {
  rt.register_scene(0, build_start_menu);
  rt.register_scene(1, build_sandbox_map);
  rt.register_scene(2, build_pit_map);
  rt.register_scene(3, build_shaft_map);
  // The levels follow the maps (the progress object's level offset).
  rt.register_scene(5, build_level_1);
  rt.register_scene(6, build_level_2);
  rt.register_scene(7, build_level_3);
  rt.register_scene(8, build_level_4);
  rt.register_scene(9, build_level_5);
  // Leaving a sandbox map keeps what it holds for the next visit.
  saves::install(rt);
}

}  // namespace content
