#pragma once
// The renderer's screen maths: affine maps between spaces, the corners of a box under a
// map, and convex polygons clipped to a quad.
#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

/// A polygon vertex in screen pixels with its texture coordinate.
struct ScreenVert {
  /// Where it is, in screen pixels.
  Vec2 p;
  /// Its texture coordinate, (0, 0) top left to (1, 1) bottom right.
  Vec2 uv;
};
/// A convex polygon, its points in order around it.
using ScreenPoly = std::vector<ScreenVert>;

/// The map `a` after `b`.
[[nodiscard]] Object::Affine compose(const Object::Affine& a, const Object::Affine& b);
/// The map back; all zeros for a map that squashes the plane (determinant 0).
[[nodiscard]] Object::Affine inverse(const Object::Affine& m);
/// Corners of a box of `half` size around `centre`, mapped by m: top left first, then
/// clockwise on screen, with texture corners (0,0), (1,0), (1,1), (0,1).
void box_quad(const Object::Affine& m, Vec2 centre, Vec2 half, ScreenVert out[4]);
/// Signed area of a polygon (positive when its points turn anticlockwise in x-right y-up).
[[nodiscard]] float signed_area(const ScreenVert* pts, std::size_t n);
/// Keeps the part of `poly` inside the convex quad `clip` (either winding), texture
/// coordinates interpolated along cut edges; `scratch` is reused between calls.
void clip_poly(ScreenPoly& poly, const ScreenVert clip[4], ScreenPoly& scratch);

}  // namespace engine
