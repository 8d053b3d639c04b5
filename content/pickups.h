#pragma once
// Pickups the level scenes place: a weapon to trade for, coins, a heart.
#include <memory>

#include "engine/core/scene.h"

namespace content {

/// A glowing stand offering level weapon `weapon_index` (content/hand_weapons.h); the weapon
/// waits hidden under it. Spawn it with its foot on the ground.
std::shared_ptr<const engine::Template> weapon_pickup_template(int weapon_index);
/// A coin worth `amount`, floating a little above where it is spawned.
std::shared_ptr<const engine::Template> coin_pickup_template(int amount = 1);
/// A heart that restores `heal` health.
std::shared_ptr<const engine::Template> heart_pickup_template(int heal = 3);

}  // namespace content
