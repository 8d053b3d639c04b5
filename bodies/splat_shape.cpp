/*
 * Copies the mask's texture onto the sprite once at start, leaving the sprite unchanged if either
 * component or the mask's texture is missing.
 */
#include "bodies/splat_shape.h"

#include "engine/core/object.h"
#include "engine/render/sprite.h"

void splat_shape::start() {
  auto* mask = get_component<engine::SpriteMask>();
  auto* sprite = get_component<engine::Sprite>();
  if (mask && sprite && mask->texture) sprite->texture = mask->texture;
}
