#pragma once
// The game's sounds, synthesised at start-up into the engine's clip library.

namespace content {

/// Makes and registers every named clip the game plays ("click", "coin", "music_loop", ...).
/// Safe to call more than once.
void register_game_sounds();

}  // namespace content
