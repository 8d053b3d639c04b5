#pragma once
// The settings page, built on a canvas; shown by its Settings_Page's Open.
#include "engine/core/scene.h"

class Settings_Page;

namespace content {

/// A hidden settings page above every other page of the canvas.
Settings_Page& build_settings_page(engine::Scene& scene, engine::Object& canvas);

}  // namespace content
