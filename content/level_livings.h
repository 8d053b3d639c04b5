#pragma once
// The player's ragdoll on the level courses, tuned to jump off their ground.
#include <memory>

#include "bodies/Walls_Data.h"
#include "engine/core/scene.h"

namespace content {

/// Ray start of a jump below each lower leg: just above the soles, so the ray leaves the foot
/// and meets the ground under it.
inline constexpr float kLevelJumpOffsetY = -0.26f;
/// Vertical speed the jump gives the chest; the rest of the body follows through its joints.
/// One tap of the key or the button must clear a pit, so it is set for a single step.
inline constexpr float kLevelJumpSpeed = 45.0f;
/// Jump is asked for on every step the key is held: once the feet have left the ground by this
/// much, a new start near the last one is refused, so holding the key gives one jump, not a
/// launch several storeys high.
inline constexpr float kLevelJumpRepeatY = 0.05f;

/// The level player with its jump tuned for the courses; a revive spawns the same.
std::shared_ptr<const engine::Template> course_player_template(
    std::shared_ptr<const Walls_Data> walls);

}  // namespace content
