// Fuzzes the saved-scene reader: what it accepts is written again and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "saves/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  saves::SceneFile scene;
  std::string error;
  if (!saves::read_scene_file(text, scene, error)) {
    if (error.empty()) __builtin_trap();  // a refused file always says why
    return 0;
  }
  const std::string written = saves::write_scene_file(scene);
  saves::SceneFile again;
  if (!saves::read_scene_file(written, again, error)) __builtin_trap();
  if (saves::write_scene_file(again) != written) __builtin_trap();
  return 0;
}
