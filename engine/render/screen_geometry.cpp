/*
 * Maps points between spaces with affine transforms, builds textured box corners and cuts convex
 * polygons to a quad; clip_poly relies on signed_area for the quad's winding.
 */
#include "engine/render/screen_geometry.h"

namespace engine {

namespace {
float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
}  // namespace

Object::Affine compose(const Object::Affine& a, const Object::Affine& b) {
  return {a.a * b.a + a.c * b.b, a.b * b.a + a.d * b.b,          a.a * b.c + a.c * b.d,
          a.b * b.c + a.d * b.d, a.a * b.tx + a.c * b.ty + a.tx, a.b * b.tx + a.d * b.ty + a.ty};
}

Object::Affine inverse(const Object::Affine& m) {
  float det = m.det();
  if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
  float id = 1.0f / det;
  Object::Affine r{m.d * id, -m.b * id, -m.c * id, m.a * id, 0, 0};
  // Chosen so that m's translation maps back to the origin: for scale 2 and tx 6, r.a is 0.5 and
  // r.tx is -3.
  r.tx = -(r.a * m.tx + r.c * m.ty);
  r.ty = -(r.b * m.tx + r.d * m.ty);
  return r;
}

void box_quad(const Object::Affine& m, Vec2 centre, Vec2 half, ScreenVert out[4]) {
  out[0] = {m.apply({centre.x - half.x, centre.y + half.y}), {0, 0}};
  out[1] = {m.apply({centre.x + half.x, centre.y + half.y}), {1, 0}};
  out[2] = {m.apply({centre.x + half.x, centre.y - half.y}), {1, 1}};
  out[3] = {m.apply({centre.x - half.x, centre.y - half.y}), {0, 1}};
}

float signed_area(const ScreenVert* pts, std::size_t n) {
  float a = 0.0f;
  // j trails i and starts at the last point, so the closing edge counts; n of 0 gives 0.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) a += cross(pts[j].p, pts[i].p);
  return a * 0.5f;
}

// Sutherland-Hodgman, one edge of the quad at a time.
void clip_poly(ScreenPoly& poly, const ScreenVert clip[4], ScreenPoly& scratch) {
  // Flips the sign for a quad of negative area, so inside is non-negative for either winding.
  float orient = signed_area(clip, 4) >= 0.0f ? 1.0f : -1.0f;
  for (std::size_t e = 0; e < 4 && !poly.empty(); ++e) {
    Vec2 a = clip[e].p, b = clip[(e + 1) % 4].p;
    auto side = [&](Vec2 p) { return orient * cross(b - a, p - a); };
    scratch.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const ScreenVert& cur = poly[i];
      const ScreenVert& prev = poly[(i + poly.size() - 1) % poly.size()];
      float sc = side(cur.p), sp = side(prev.p);
      if ((sc >= 0.0f) != (sp >= 0.0f)) {
        // The two sides differ here, so the divisor is never zero: sp -1 and sc 3 give t 0.25, a
        // quarter of the way from prev to cur.
        float t = sp / (sp - sc);
        scratch.push_back({prev.p + (cur.p - prev.p) * t, prev.uv + (cur.uv - prev.uv) * t});
      }
      if (sc >= 0.0f) scratch.push_back(cur);
    }
    poly.swap(scratch);
  }
}

}  // namespace engine
