#pragma once
// Draws a wall splat in the shape its Blood_Splat picked. The engine's sprite masks clip to a
// rectangle and never read their texture, so the picked shape is copied onto the sprite.
#include "engine/core/component.h"

class splat_shape : public engine::Component {
 public:
  /// Runs after the Blood_Splat of the same object has chosen (added after it).
  void start() override;
};
