#pragma once
// Pictures of the play scenes' controls, drawn from shapes into registered textures.
#include <string>

#include "engine/render/sprite.h"

namespace content {

/// The control picture by name ("icon_human", "btn_return", "btn_pause", ...), drawn and
/// registered on first use; empty for an unknown name.
engine::Texture ui_icon(const std::string& name);
/// The same picture mirrored left to right (for icons that show the facing of new objects).
engine::Texture mirrored_icon(const std::string& name);

}  // namespace content
