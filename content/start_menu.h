#pragma once
// Scene 0: the start menu with its main, map choice and levels screens.
#include "engine/core/scene.h"

namespace content {

void build_start_menu(engine::Scene& scene);

/// The progress object and the rewarded-video wrapper; every scene carries them so that any
/// scene can start a run (later copies remove themselves).
void add_progress_objects(engine::Scene& scene);

}  // namespace content

using content::build_start_menu;
