#pragma once
// Pictures of the breakable props, their pieces and the clothing, drawn from shapes.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace content {

/// A breakable or clothing picture by name ("bottle", "wood_crate", "tv", "glass_pane",
/// "helmet", "cap", "beard", "mask", "vest_top", "armour_mid", "jeans_leg", "boot", ...),
/// drawn and registered on first use; empty for an unknown name.
engine::Texture breakable_texture(const std::string& name);

/// The part of `whole` inside `outline` (points in the whole picture's pixels), in a picture
/// of the outline's bounds, with a pale crack along the cut. Registered under `name`.
engine::Texture cut_piece(const engine::Texture& whole, const std::string& name,
                          const std::vector<engine::Vec2>& outline);

/// One picture placed in an icon: centre and size in scene units, and a tint.
struct IconLayer {
  engine::Texture texture;
  engine::Vec2 centre;
  engine::Vec2 size;
  engine::Color tint{1, 1, 1, 1};
  int order = 0;
};
/// A side bar picture made of the layers, fitted into the square; registered under `name`.
engine::Texture compose_icon(const std::string& name, std::vector<IconLayer> layers);

}  // namespace content
