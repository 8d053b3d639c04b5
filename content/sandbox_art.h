#pragma once
// Pictures of the first map, drawn from shapes into registered textures.
#include <string>

#include "engine/render/sprite.h"

namespace content {

/// Registers the map's pictures ("crate", "ball", "tool_move", "tool_power", "tool_remove",
/// "wall"); safe to call more than once. Returns the texture by name.
engine::Texture sandbox_texture(const std::string& name);

}  // namespace content
