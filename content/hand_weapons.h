#pragma once
// The level weapons a ragdoll holds in its front hand: pistol, rifle and a scattering gun.
#include <memory>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace content {

inline constexpr int kPistol = 0;
inline constexpr int kRifle = 1;
inline constexpr int kShotgun = 2;
inline constexpr int kHandWeaponCount = 3;

/// Builds level weapon `index` on `root` (a hand_weapon with its picture, muzzle, flash and
/// shot sound), posed as it hangs from a front lower arm: grip at the hand, barrel along the
/// arm. False, and nothing built, for an index out of range.
bool build_hand_weapon(engine::Object& root, int index);
/// The same as a template; nullptr for an index out of range.
std::shared_ptr<const engine::Template> hand_weapon_template(int index);

}  // namespace content
