#pragma once
// Templates of the breakable props with their pieces and of the clothing.
#include <memory>
#include <vector>

#include "engine/core/scene.h"

namespace content {

using TemplateList = std::vector<std::shared_ptr<const engine::Template>>;

/// Crate, ball, bottle, wooden crate, TV, glass pane: each breaks into the pieces it holds
/// (the ball into none).
const TemplateList& misc_templates();
/// Helmet (shielding), cap, beard, mask, vest, armour vest (shielding), costume, T-shirt,
/// jeans, armoured trousers (shielding), boots.
const TemplateList& clothes_templates();
/// Registers the side bar pictures of both lists: "icon_bottle", "icon_helmet", ...
void register_breakable_icons();

}  // namespace content
