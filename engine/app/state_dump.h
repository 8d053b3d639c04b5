#pragma once
// JSON snapshot of the running game: scene, time, objects, camera, store, log and sounds.
#include <filesystem>
#include <string>

namespace engine {

class Runtime;

/// The state as JSON text.
[[nodiscard]] std::string state_dump_json(Runtime& rt);
/// Writes the state to a file; false with the reason in `error`.
bool write_state_dump(Runtime& rt, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
