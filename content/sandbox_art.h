#pragma once
// Pictures of the first map, drawn from shapes into registered textures.
#include <string>

#include "engine/render/sprite.h"

namespace content {

/// The map's picture by name ("crate", "ball", "tool_move", "tool_power", "tool_remove"),
/// drawn and registered on first use; empty for an unknown name.
engine::Texture sandbox_texture(const std::string& name);

}  // namespace content
