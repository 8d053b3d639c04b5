/*
 * Draws a save's picture through one replaceable function, giving empty bytes while none is set.
 */
#include "saves/scene_thumbnail.h"

namespace saves {

namespace {

ThumbnailSource& source() {
  static ThumbnailSource s;
  return s;
}

}  // namespace

void set_thumbnail_source(ThumbnailSource s) {
  source() = std::move(s);
}

std::string scene_thumbnail_png() {
  return source() ? source()() : std::string();
}

}  // namespace saves
