#pragma once
// Turned sprites for the software renderer. Its triangle filler costs about ten times more
// a pixel than a plain copy, so a turned sprite is drawn as a copy of an image scaled and
// turned once, at one of kTurnSteps angles, and kept while it is drawn that way.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

/// Angles a turned image is made at: 256 steps keep the far end of a 40-pixel limb within a
/// pixel of where the exact angle puts it.
inline constexpr int kTurnSteps = 256;

/// How a sprite lands on the screen: its size in pixels, its screen angle (degrees, clockwise,
/// from its top edge) and whether it is mirrored.
struct TurnedPlace {
  /// Size on the screen in pixels.
  int width = 0, height = 0;
  int step = 0;  // angle in kTurnSteps of a full turn
  /// True when the sprite is drawn mirrored.
  bool mirrored = false;
};

/// The place of a quad given by its corners top left, top right, bottom right, bottom left on
/// screen; false when it is not a rectangle (sheared, or of no size).
bool turned_place(const Vec2 corners[4], TurnedPlace& out);

/// An image of w x h pixels; rgba as TextureData (0xRRGGBBAA, top row first).
struct TurnedImage {
  /// Size in pixels.
  int width = 0, height = 0;
  /// Pixels, row by row.
  std::vector<std::uint32_t> rgba;
};

/// The texture scaled to the place's size and turned to its angle, nearest texel, in the
/// smallest box around it; pixels outside the sprite are clear. The box's centre is the
/// sprite's centre.
void make_turned_image(const TextureData& src, const TurnedPlace& place, TurnedImage& out);

}  // namespace engine
