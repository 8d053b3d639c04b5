#pragma once
// The game's sounds, synthesised at start-up into the engine's clip library.

#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace content {

/// Makes and registers every named clip the game plays ("click", "coin", "music_loop", ...).
/// Safe to call more than once.
void register_game_sounds();

/// The clip of that name and its registered variants ("name_2", "name_3", ...), for a random
/// pick each time it plays.
std::vector<engine::AudioClip> clip_variants(const std::string& name);

}  // namespace content
