#pragma once
// Pictures of the ropes and the weather, drawn from shapes into registered textures.
#include <string>

#include "engine/render/sprite.h"

namespace content {

/// By name: "tool_rope", "tool_cable", "rope_remove", "snow_cover", "snow_drift",
/// "weather_normal", "weather_snow", "weather_rain"; drawn on first use, empty when unknown.
engine::Texture rope_weather_texture(const std::string& name);

}  // namespace content
