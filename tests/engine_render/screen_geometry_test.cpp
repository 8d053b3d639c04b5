// The renderer's screen maths: composed and inverted maps, box corners, convex clipping.
#include "engine/render/screen_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Object;
using engine::ScreenPoly;
using engine::ScreenVert;
using engine::Vec2;

namespace {

Object::Affine turn_scale_move(float deg, Vec2 scale, Vec2 move) {
  const float a = deg * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, move.x, move.y};
}

void expect_near(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
}

float area(const ScreenPoly& p) {
  return std::fabs(engine::signed_area(p.data(), p.size()));
}

}  // namespace

TEST(ScreenGeometry, ComposeAppliesTheRightMapFirstAndInverseUndoesIt) {
  const Object::Affine maps[] = {
      turn_scale_move(30.0f, {2.0f, 0.5f}, {3.0f, -1.0f}),
      turn_scale_move(-135.0f, {-1.0f, 3.0f}, {-7.0f, 2.5f}),  // mirrored
      {1.0f, 0.5f, 0.0f, 1.0f, 4.0f, 0.0f},                    // sheared
  };
  const Vec2 points[] = {{0.0f, 0.0f}, {1.0f, -2.0f}, {-3.5f, 0.25f}};
  for (const auto& a : maps)
    for (const auto& b : maps)
      for (Vec2 p : points) {
        expect_near(engine::compose(a, b).apply(p), a.apply(b.apply(p)));
        expect_near(engine::inverse(a).apply(a.apply(p)), p);
        expect_near(engine::compose(engine::inverse(b), b).apply(p), p);
      }
  // A map that squashes the plane has no inverse: all zeros, not infinities.
  const Object::Affine flat = engine::inverse({1.0f, 2.0f, 2.0f, 4.0f, 1.0f, 1.0f});
  for (float v : {flat.a, flat.b, flat.c, flat.d, flat.tx, flat.ty}) EXPECT_EQ(v, 0.0f);
}

TEST(ScreenGeometry, BoxCornersRunFromTopLeftWithTheirTextureCorners) {
  ScreenVert q[4];
  engine::box_quad(Object::Affine{}, {1.0f, 2.0f}, {3.0f, 1.0f}, q);
  const Vec2 corners[4] = {{-2.0f, 3.0f}, {4.0f, 3.0f}, {4.0f, 1.0f}, {-2.0f, 1.0f}};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    expect_near(q[i].p, corners[i]);
    expect_near(q[i].uv, uv[i]);
  }
  EXPECT_NEAR(engine::signed_area(q, 4), -12.0f, 1e-4f);  // clockwise in x-right y-up
  // Under a map, the corners are the mapped ones.
  const auto m = turn_scale_move(90.0f, {1.0f, 1.0f}, {10.0f, 0.0f});
  engine::box_quad(m, {1.0f, 2.0f}, {3.0f, 1.0f}, q);
  for (int i = 0; i < 4; ++i) expect_near(q[i].p, m.apply(corners[i]));
}

TEST(ScreenGeometry, ClippingKeepsTheInsideOfTheQuadWithItsTextureCoordinates) {
  ScreenVert square[4], clip[4];
  engine::box_quad(Object::Affine{}, {0.0f, 0.0f}, {1.0f, 1.0f}, square);
  ScreenPoly poly, scratch;
  struct Case {
    const char* what;
    Vec2 clip_centre, clip_half;
    float turn;
    float want_area;
  };
  const Case cases[] = {
      {"clip inside the polygon", {0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, 1.0f},
      {"clip over the right half", {1.0f, 0.0f}, {1.0f, 2.0f}, 0.0f, 2.0f},
      {"clip around all of it", {0.0f, 0.0f}, {5.0f, 5.0f}, 0.0f, 4.0f},
      {"clip apart from it", {5.0f, 5.0f}, {1.0f, 1.0f}, 0.0f, 0.0f},
      // Two squares a half turn of a quarter apart meet in a regular octagon.
      {"clip turned 45 degrees", {0.0f, 0.0f}, {1.0f, 1.0f}, 45.0f, 8.0f * std::tan(0.39269908f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool flip_winding : {false, true}) {
      engine::box_quad(turn_scale_move(c.turn, {1.0f, 1.0f}, c.clip_centre), {0.0f, 0.0f},
                       c.clip_half, clip);
      if (flip_winding) std::swap(clip[1], clip[3]);
      poly.assign(square, square + 4);
      engine::clip_poly(poly, clip, scratch);
      EXPECT_NEAR(area(poly), c.want_area, 1e-3f);
      // Every kept vertex's texture coordinate is the one its place has on the square.
      for (const ScreenVert& v : poly)
        expect_near(v.uv, {(v.p.x + 1.0f) * 0.5f, (1.0f - v.p.y) * 0.5f});
    }
  }
}
