/*
 * Feeds paths to the polygon helpers and checks properties of the result, not the exact pieces, so
 * the way a path is split is free to change. A path that encloses area must come back as convex
 * counter-clockwise pieces that add up to that area. A path without area must come back as an
 * empty list.
 */
#include "engine/physics/polygon.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
namespace polygon = engine::polygon;

namespace {

// The areas are added with their sign, so a clockwise piece would lower the total instead of
// passing unnoticed.
float total_area(const std::vector<std::vector<Vec2>>& pieces) {
  float a = 0.0f;
  for (const auto& p : pieces) a += polygon::signed_area(p);
  return a;
}

}  // namespace

TEST(Polygon, PiecesAreConvexCcwBoundedAndKeepTheArea) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;
    float area;
  };
  std::vector<Vec2> circle;
  for (int i = 0; i < 20; ++i) {
    float a = 2.0f * 3.14159265f * static_cast<float>(i) / 20.0f;
    circle.push_back({std::cos(a), std::sin(a)});
  }
  // Expected areas are positive even for the clockwise square, whose own signed area is -1. The L
  // is a 2 x 2 square less a 1 x 1 corner: 3.
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1.0f},
      {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0f},
      {"20-gon", circle, polygon::signed_area(circle)},
      {"repeated points", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pieces = polygon::convex_pieces(c.path, 8);
    ASSERT_FALSE(pieces.empty());
    for (const auto& p : pieces) {
      EXPECT_LE(p.size(), 8u);
      EXPECT_GE(p.size(), 3u);
      EXPECT_TRUE(polygon::is_convex_ccw(p));
      EXPECT_GT(polygon::signed_area(p), 0.0f);
    }
    EXPECT_NEAR(total_area(pieces), c.area, 1e-3f);
  }
}

TEST(Polygon, DegeneratePathsGiveNothing) {
  EXPECT_TRUE(polygon::convex_pieces({}, 8).empty());
  EXPECT_TRUE(polygon::convex_pieces({{0, 0}, {1, 1}}, 8).empty());
  EXPECT_TRUE(polygon::convex_pieces({{0, 0}, {1, 1}, {2, 2}}, 8).empty());
  EXPECT_TRUE(polygon::convex_pieces({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 8).empty());
}

TEST(Polygon, UsableRejectsWeldedSliversAndTooManyPoints) {
  EXPECT_TRUE(polygon::usable({{0, 0}, {1, 0}, {0, 1}}, 0.0025f, 8));
  EXPECT_FALSE(polygon::usable({{0, 0}, {0.001f, 0}, {0, 1}}, 0.0025f, 8));  // two points weld
  EXPECT_FALSE(polygon::usable({{0, 0}, {1, 0}, {2, 0}}, 0.0025f, 8));       // no area
  // Steps of 0.7 rad end at 5.6, short of a full turn of 6.28, so the nine points are distinct and
  // convex and only their number can be refused.
  std::vector<Vec2> nine;
  for (int i = 0; i < 9; ++i) nine.push_back({std::cos(i * 0.7f), std::sin(i * 0.7f)});
  EXPECT_FALSE(polygon::usable(nine, 0.0025f, 8));
}
