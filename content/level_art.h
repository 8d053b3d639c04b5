#pragma once
// Pictures of the level mode, drawn from shapes into registered textures.
#include <string>

#include "engine/render/sprite.h"

namespace content {

/// A level picture by name ("joy_base", "joy_knob", "btn_attack", "btn_jump", "btn_swap",
/// "btn_pause", "finish_flag", "hills", "cloud", "bar", and the scenery "tree", "rock", "cactus",
/// "tower", "battlement"), drawn and registered on first use;
/// empty for an unknown name.
engine::Texture level_texture(const std::string& name);

}  // namespace content
