#pragma once
// Scenes by number: the start menu, the sandbox maps and the levels.

namespace engine {
class Runtime;
}

namespace content {

/// Registers every scene builder of the game with the runtime.
void register_scenes(engine::Runtime& rt);

}  // namespace content
