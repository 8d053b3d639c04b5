#pragma once
// A fault planted on purpose for the soak to find: never part of the game.
namespace engine {
class Runtime;
}

namespace planted {

/// Scene number of the planted fault.
inline constexpr int kPlantedScene = 90;

/// Registers a scene whose big box, double clicked, reads its destroyed target.
void register_planted_scene(engine::Runtime& rt);

}  // namespace planted
