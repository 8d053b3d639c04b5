#pragma once
// Drawing shapes into textures at start-up. Pixel coordinates: origin at the top-left
// corner of the texture, x right, y down; a pixel's centre is at (x + 0.5, y + 0.5).
// Shapes are blended over what is already there, with smoothed edges.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine::art {

/// Packs a colour as 0xRRGGBBAA.
std::uint32_t pack(Color c);
/// Unpacks 0xRRGGBBAA.
Color unpack(std::uint32_t rgba);

/// New texture of w x h pixels filled with one colour (transparent by default).
std::shared_ptr<TextureData> make_texture(const std::string& name, int width, int height,
                                          Color fill = {0, 0, 0, 0});
/// Registers the texture under its name and returns a handle to it.
Texture finish(std::shared_ptr<TextureData> tex);

/// Fills a rectangle given by its top-left corner and size, in pixels; the edges are smoothed.
void fill_rect(TextureData& t, float x, float y, float w, float h, Color c);
/// The same with corners rounded to `radius` pixels.
void fill_rounded_rect(TextureData& t, float x, float y, float w, float h, float radius, Color c);
/// Fills a circle, centre and radius in pixels.
void fill_circle(TextureData& t, Vec2 centre, float radius, Color c);
/// Any simple polygon (even-odd rule), points in pixels.
void fill_polygon(TextureData& t, const std::vector<Vec2>& points, Color c);

/// Outlines of the same shapes, `thickness` pixels wide, inside the shape's edge.
void outline_rect(TextureData& t, float x, float y, float w, float h, float thickness, Color c);
/// Outlines a rounded rectangle.
void outline_rounded_rect(TextureData& t, float x, float y, float w, float h, float radius,
                          float thickness, Color c);
/// Outlines a circle.
void outline_circle(TextureData& t, Vec2 centre, float radius, float thickness, Color c);
/// Closed outline along the polygon's edges, centred on them.
void outline_polygon(TextureData& t, const std::vector<Vec2>& points, float thickness, Color c);
/// Straight stroke between two points with round ends.
void line(TextureData& t, Vec2 a, Vec2 b, float thickness, Color c);

}  // namespace engine::art
