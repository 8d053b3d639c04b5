#pragma once
// Plane polygon helpers for building physics shapes from outlines.
#include <vector>

#include "engine/core/math.h"

namespace engine::polygon {

/// Positive for counter-clockwise winding.
[[nodiscard]] float signed_area(const std::vector<Vec2>& p);
/// True when every turn of the closed path goes left (or straight).
[[nodiscard]] bool is_convex_ccw(const std::vector<Vec2>& p);
/// Splits a simple polygon (either winding) into counter-clockwise convex pieces of at most
/// max_points points. Repeated points are dropped; a degenerate path gives no pieces.
[[nodiscard]] std::vector<std::vector<Vec2>> convex_pieces(const std::vector<Vec2>& p,
                                                           std::size_t max_points);
/// False for a shape a solver would reject: fewer than three points farther apart than
/// weld_distance, more than max_points, or no area.
[[nodiscard]] bool usable(const std::vector<Vec2>& pts, float weld_distance,
                          std::size_t max_points);

}  // namespace engine::polygon
