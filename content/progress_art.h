#pragma once
// Pictures of the start menu, the coins and the shop, drawn from shapes into registered
// textures.
#include <string>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace content {

/// Picture by name: "coin", "lock", "map_1".."map_3" (map thumbnails), "video" (the watch
/// button's icon). Drawn and registered on first use; empty for an unknown name.
engine::Texture progress_texture(const std::string& name);

/// A standing ragdoll on a clear background ("figure_<tag>"), `build` widening the body.
engine::Texture figure_texture(const std::string& tag, engine::Color body, float build);

}  // namespace content
