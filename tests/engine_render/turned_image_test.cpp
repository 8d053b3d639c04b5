// Turned sprite images for the software renderer: where a quad lands, and the turned pixels
// against the exact quad they stand for.
#include "engine/render/turned_image.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::TextureData;
using engine::TurnedImage;
using engine::TurnedPlace;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

// A 4 x 8 texture whose every texel differs.
TextureData numbered() {
  TextureData t;
  t.width = 4;
  t.height = 8;
  for (int i = 0; i < 32; ++i) t.rgba.push_back((static_cast<std::uint32_t>(i + 1) << 8) | 0xffu);
  return t;
}

// Corners top left, clockwise, of a w x h sprite turned by deg (clockwise on screen) around c.
void quad(Vec2 c, float w, float h, float deg, bool mirrored, Vec2 out[4]) {
  float a = deg * kPi / 180.0f;
  Vec2 ax{std::cos(a), std::sin(a)};
  Vec2 dn = mirrored ? Vec2{std::sin(a), -std::cos(a)} : Vec2{-std::sin(a), std::cos(a)};
  Vec2 tl = c - ax * (w * 0.5f) - dn * (h * 0.5f);
  out[0] = tl;
  out[1] = tl + ax * w;
  out[2] = tl + ax * w + dn * h;
  out[3] = tl + dn * h;
}

TEST(TurnedImage, APlaceTakesTheQuadsSizeAngleAndMirroring) {
  struct Case {
    float deg;
    bool mirrored;
    int step;
  };
  const Case cases[] = {{0, false, 0},       {90, false, 64},  {-90, false, 192},
                        {33.75f, false, 24}, {180, true, 128}, {359.9f, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deg);
    Vec2 q[4];
    quad({50, 50}, 12.2f, 36.6f, c.deg, c.mirrored, q);
    TurnedPlace p;
    ASSERT_TRUE(engine::turned_place(q, p));
    EXPECT_EQ(p.width, 12);
    EXPECT_EQ(p.height, 37);
    EXPECT_EQ(p.step, c.step);
    EXPECT_EQ(p.mirrored, c.mirrored);
  }
  // A sheared quad is not a turned rectangle.
  Vec2 sheared[4] = {{0, 0}, {10, 0}, {14, 10}, {4, 10}};
  TurnedPlace p;
  EXPECT_FALSE(engine::turned_place(sheared, p));
}

// Every pixel whose centre lies well inside the exact quad shows the texel the quad maps it
// to, and every pixel well outside it is clear.
TEST(TurnedImage, PixelsMatchTheExactQuadAtEveryAngle) {
  const TextureData tex = numbered();
  for (bool mirrored : {false, true})
    for (int step = 0; step < engine::kTurnSteps; step += 7) {
      SCOPED_TRACE(::testing::Message() << "step " << step << (mirrored ? " mirrored" : ""));
      TurnedPlace place{16, 40, step, mirrored};
      TurnedImage img;
      engine::make_turned_image(tex, place, img);
      const float deg = 360.0f * static_cast<float>(step) / engine::kTurnSteps;
      const Vec2 centre{img.width * 0.5f, img.height * 0.5f};
      Vec2 q[4];
      quad(centre, 16, 40, deg, mirrored, q);
      const Vec2 ax = (q[1] - q[0]) * (1.0f / 16.0f), dn = (q[3] - q[0]) * (1.0f / 40.0f);
      int inside = 0;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          const Vec2 p = Vec2{x + 0.5f, y + 0.5f} - q[0];
          const float u = engine::dot(p, ax) / 16.0f, v = engine::dot(p, dn) / 40.0f;
          const std::uint32_t got = img.rgba[static_cast<std::size_t>(y) * img.width + x];
          const float margin = 0.02f;
          // Away from texel borders, where rounding may pick either neighbour.
          const float fu = u * 4.0f - std::floor(u * 4.0f), fv = v * 8.0f - std::floor(v * 8.0f);
          if (u > margin && u < 1 - margin && v > margin && v < 1 - margin && fu > 0.05f &&
              fu < 0.95f && fv > 0.05f && fv < 0.95f) {
            ++inside;
            const int tx = static_cast<int>(u * 4.0f), ty = static_cast<int>(v * 8.0f);
            ASSERT_EQ(got, tex.rgba[static_cast<std::size_t>(ty) * 4 + tx]) << x << "," << y;
          } else if (u < -margin || u > 1 + margin || v < -margin || v > 1 + margin) {
            ASSERT_EQ(got, 0u) << x << "," << y;
          }
        }
      EXPECT_GT(inside, 16 * 40 / 2);
    }
}

TEST(TurnedImage, ABadTextureGivesAClearImageOfTheRightBox) {
  TextureData bad;
  bad.width = 4;
  bad.height = 4;  // no pixels
  TurnedImage img;
  engine::make_turned_image(bad, {10, 20, 64, false}, img);
  EXPECT_EQ(img.width, 20);
  EXPECT_EQ(img.height, 10);
  for (std::uint32_t px : img.rgba) EXPECT_EQ(px, 0u);
}

}  // namespace
