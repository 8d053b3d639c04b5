#pragma once
// Ragdoll templates: the human body with feet and the one without.
#include <memory>
#include <string>

#include "bodies/Walls_Data.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace content {

/// Height of the lowest point of a human ragdoll (its soles) below the template's origin.
inline constexpr float kHumanSoleDepth = 1.12f;
/// Same for the body without feet (the lower legs end there).
inline constexpr float kFootlessSoleDepth = 1.04f;

/// Side of a ragdoll: its segments' tag ("body" for sandbox and player bodies, "enemy" for
/// enemies) and whether it carries a health bar (level mode counts health only with one).
struct RagdollRole {
  std::string tag = "body";
  bool health_bar = false;
};

/// The human ragdoll: 13 limb segments and the chest. Its splats go by the given map data.
/// The blood decal a ragdoll leaves on walls and the floor.
std::shared_ptr<const engine::Template> wall_blood_template();
std::shared_ptr<const engine::Template> human_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls, const RagdollRole& role = {});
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

/// The level player: a human tagged "body" with a health bar over its head.
std::shared_ptr<const engine::Template> level_player_template(
    std::shared_ptr<const Walls_Data> walls);
/// An enemy of the levels: a human tagged "enemy" with a health bar, mirrored at its root so
/// that it faces -x, holding level weapon `weapon_index` (0 pistol, 1 rifle, 2 shotgun; out of
/// range: no weapon), driven by an enemy_behaviour on its root. A trigger of `detect_size`
/// around its chest is the area in which it notices the player.
std::shared_ptr<const engine::Template> enemy_ragdoll_template(
    std::shared_ptr<const Walls_Data> walls, int weapon_index,
    engine::Vec2 detect_size = {16.0f, 6.0f});

}  // namespace content
