#pragma once
// Textures painted on first use. A name registers its painter once; the first request for
// the name runs the painter, and later requests get the texture it made from the texture
// library (find_texture), which is the cache.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "engine/render/sprite.h"

namespace engine {

/// Makes a texture and registers it in the library under the name it was asked for (as
/// art::make_texture and art::finish do).
using Painter = std::function<Texture()>;

/// The library's texture `name` when there is one, else what `paint` makes now: for textures
/// made from arguments (a piece cut from a picture, a figure of a given build).
Texture painted(const std::string& name, const Painter& paint);

/// A set of named painters, each painting at most once.
class TextureRegistry {
 public:
  TextureRegistry() = default;
  TextureRegistry(std::initializer_list<std::pair<const std::string, Painter>> painters);
  /// Registers the painter of `name`; false, keeping the first painter, when it has one.
  bool add(const std::string& name, Painter painter);
  /// True when `name` has a painter here.
  [[nodiscard]] bool has(const std::string& name) const;
  /// The texture `name`: painted on the first request, the cached one after; empty for a
  /// name with no painter here.
  [[nodiscard]] Texture get(const std::string& name) const;

 private:
  std::map<std::string, Painter, std::less<>> painters_;
};

}  // namespace engine
