/*
 * Keeps one table of textures by name for the whole program and hands out the rising serials
 * drawables take at creation.
 */
#include "engine/render/sprite.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const TextureData>>& texture_library() {
  static std::map<std::string, std::shared_ptr<const TextureData>> lib;
  return lib;
}
}  // namespace

const std::string& Texture::name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}

void register_texture(std::shared_ptr<const TextureData> t) {
  if (!t) return;
  // A repeated name replaces the entry; handles already given out keep the old pixels through
  // their shared pointer.
  texture_library()[t->name] = std::move(t);
}

Texture find_texture(const std::string& name) {
  auto& lib = texture_library();
  auto it = lib.find(name);
  return it == lib.end() ? Texture{} : Texture{it->second};
}

}  // namespace engine

namespace engine {

std::uint64_t next_draw_serial() {
  static std::uint64_t next = 0;
  // Counts first, so serials start at 1.
  return ++next;
}

}  // namespace engine
