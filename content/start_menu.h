#pragma once
// Scene 0: the start menu (a placeholder with a title and a way into the first map).
#include "engine/core/scene.h"

namespace content {

void build_start_menu(engine::Scene& scene);

}  // namespace content

using content::build_start_menu;
