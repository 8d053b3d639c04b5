/*
 * Splits an outline into convex counter-clockwise pieces with a limited point count, and checks
 * whether a point list can serve as one polygon. The outline is first stripped of near-duplicate
 * neighbours and turned counter-clockwise, because the convexity and ear tests read a left turn as
 * positive. A convex outline is then kept whole or fanned, and a concave one is clipped into
 * triangles. No state is kept between calls.
 */
#include "engine/physics/polygon.h"

#include <algorithm>
#include <cmath>

namespace engine::polygon {

// Shoelace sum: positive for counter-clockwise points, negative for clockwise, 0 for an empty
// list.
float signed_area(const std::vector<Vec2>& p) {
  float a = 0.0f;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return 0.5f * a;
}

namespace {

float cross3(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

// The small negative tolerance lets collinear points pass as convex.
bool is_convex_ccw(const std::vector<Vec2>& p) {
  for (std::size_t i = 0, n = p.size(); i < n; ++i)
    if (cross3(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) return false;
  return true;
}

namespace {

bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross3(a, b, p) >= 0 && cross3(b, c, p) >= 0 && cross3(c, a, p) >= 0;
}

}  // namespace

std::vector<std::vector<Vec2>> convex_pieces(const std::vector<Vec2>& p, std::size_t max_points) {
  std::vector<std::vector<Vec2>> out;
  std::vector<Vec2> clean;
  for (Vec2 v : p)
    if (clean.empty() || distance(clean.back(), v) > 1e-5f) clean.push_back(v);
  while (clean.size() > 1 && distance(clean.front(), clean.back()) <= 1e-5f) clean.pop_back();
  if (clean.size() < 3) return out;
  float area = signed_area(clean);
  if (std::fabs(area) < 1e-8f) return out;
  if (area < 0) std::reverse(clean.begin(), clean.end());
  // At least 3, so the fan's stride of kMax - 2 below cannot be zero.
  const std::size_t kMax = max_points < 3 ? 3 : max_points;
  if (is_convex_ccw(clean)) {
    if (clean.size() <= kMax) {
      out.push_back(clean);
      return out;
    }
    // Fan of convex chunks sharing the first point.
    for (std::size_t i = 1; i + 1 < clean.size(); i += kMax - 2) {
      std::vector<Vec2> piece{clean[0]};
      for (std::size_t k = i; k < clean.size() && piece.size() < kMax; ++k)
        piece.push_back(clean[k]);
      if (piece.size() >= 3) out.push_back(piece);
    }
    return out;
  }
  // Ear clipping into triangles.
  std::vector<Vec2> poly = clean;
  int guard = static_cast<int>(poly.size() * poly.size()) + 8;
  while (poly.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
      Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
      // Reflex and nearly straight corners cannot be ears.
      if (cross3(a, b, c) <= 1e-9f) continue;
      bool ear = true;
      for (std::size_t k = 0; k < n && ear; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        // A point on the triangle's edge also blocks the ear.
        if (inside_triangle(poly[k], a, b, c)) ear = false;
      }
      if (!ear) continue;
      out.push_back({a, b, c});
      poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      // The erase made n and the indices stale, so the scan starts over.
      break;
    }
    if (!clipped) break;  // not a simple polygon; keep what we have
  }
  if (poly.size() == 3 && signed_area(poly) > 1e-9f) out.push_back(poly);
  return out;
}

bool usable(const std::vector<Vec2>& pts, float weld_distance, std::size_t max_points) {
  if (pts.size() < 3 || pts.size() > max_points) return false;
  int far_apart = 0;
  float weld2 = weld_distance * weld_distance;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    bool unique = true;
    // Compares with all earlier points, even uncounted ones: with weld distance 1, points at 0,
    // 0.6 and 1.2 along a line count once.
    for (std::size_t k = 0; k < i; ++k)
      if ((pts[i] - pts[k]).length_squared() < weld2) unique = false;
    if (unique) ++far_apart;
  }
  if (far_apart < 3) return false;
  // Either winding is accepted; only a near-zero area fails.
  return std::fabs(signed_area(pts)) > 1e-6f;
}

}  // namespace engine::polygon
