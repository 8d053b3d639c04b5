/*
 * Looks textures up in the shared library first and runs a painter only when the name is missing
 * there; painters_ holds painters, not their results.
 */
#include "engine/render/texture_registry.h"

namespace engine {

Texture painted(const std::string& name, const Painter& paint) {
  if (Texture t = find_texture(name)) return t;
  return paint ? paint() : Texture{};
}

TextureRegistry::TextureRegistry(
    std::initializer_list<std::pair<const std::string, Painter>> painters) {
  for (const auto& [name, painter] : painters) add(name, painter);
}

bool TextureRegistry::add(const std::string& name, Painter painter) {
  // emplace leaves an existing entry alone, so the first painter of a repeated name stays, also
  // within the constructor's list.
  return painters_.emplace(name, std::move(painter)).second;
}

bool TextureRegistry::has(const std::string& name) const {
  return painters_.find(name) != painters_.end();
}

Texture TextureRegistry::get(const std::string& name) const {
  // A texture of this name already in the library is the one painted before.
  if (Texture t = find_texture(name)) return t;
  auto it = painters_.find(name);
  return it == painters_.end() ? Texture{} : it->second();
}

}  // namespace engine
