#pragma once
// What the renderer draws on top of the world: boxes, images and text in screen pixels. The
// ui, which sits above the renderer, hands them over through ScreenLayer.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

/// A rectangle in screen pixels (top-left origin, y down).
struct ScreenBox {
  /// Left, top, width and height.
  float x = 0, y = 0, w = 0, h = 0;
};

/// Horizontal alignment of an item's text in its box.
enum class ScreenAlign { Left, Center, Right };

/// One control as drawn: an optional filled or textured box, then an optional text line.
struct ScreenItem {
  /// Where the item lies.
  ScreenBox box;
  /// True when only the `clip` part of it shows.
  bool clipped = false;
  ScreenBox clip;  // when clipped: the visible part (its scroll views), maybe empty
  /// True when the box is filled.
  bool has_image = false;
  /// Drawn stretched over the box; empty fills it with image_color.
  Texture texture;
  /// Fill colour, or the texture's tint.
  Color image_color;
  /// True when `text` is drawn.
  bool has_text = false;
  /// UTF-8, wrapped at the box's width.
  std::string text;
  float font_px = 0;  // text size in pixels before rounding
  ScreenAlign align = ScreenAlign::Center;
  /// Colour of the text.
  Color text_color;
};

/// The overlay as the renderer sees it; set as a stage service by the runtime.
class ScreenLayer {
 public:
  virtual ~ScreenLayer() = default;
  /// Appends this frame's items in draw order (bottom first).
  virtual void screen_items(std::vector<ScreenItem>& out) const = 0;
};

}  // namespace engine
