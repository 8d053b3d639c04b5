#pragma once
// Pictures of the swords, guns, explosives and blast effects, drawn from shapes.
#include <string>

#include "engine/render/sprite.h"

namespace content {

/// A weapon or effect picture by name ("knife", "long_sword", "axe", "pistol", "rifle",
/// "shotgun", "bomb_0".."bomb_3", "atomic_bomb", "fireball", "smoke_puff", "blast_mark",
/// "mushroom"), drawn and registered on first use; empty for an unknown name.
engine::Texture weapon_texture(const std::string& name);
/// Registers the side bar pictures "icon_knife", "icon_pistol", "icon_bomb_0", ... (each
/// weapon picture's name with "icon_" in front).
void register_weapon_icons();

}  // namespace content
