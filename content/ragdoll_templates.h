#pragma once
// Ragdoll templates: the human body with feet and the one without.
#include <memory>

#include "bodies/Walls_Data.h"
#include "engine/core/scene.h"

namespace content {

/// Height of the lowest point of a human ragdoll (its soles) below the template's origin.
inline constexpr float kHumanSoleDepth = 1.12f;
/// Same for the body without feet (the lower legs end there).
inline constexpr float kFootlessSoleDepth = 1.04f;

/// The human ragdoll: 13 limb segments and the chest. Its splats go by the given map data.
std::shared_ptr<const engine::Template> human_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls);
/// The same body without feet (11 limb segments).
std::shared_ptr<const engine::Template> footless_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls);

/// Scales of the heavier and the smaller body against the human.
inline constexpr float kHeavyScale = 1.12f;
inline constexpr float kSmallScale = 0.72f;
/// A bigger, much heavier human in red.
std::shared_ptr<const engine::Template> heavy_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls);
/// A smaller, lighter human in yellow.
std::shared_ptr<const engine::Template> small_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls);

}  // namespace content
