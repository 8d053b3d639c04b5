/*
 * Paints small pictures for the rope tools and the weather out of circles, lines and polygons, and
 * hands them out by name. A lookup table maps each name to a painter function. A painter allocates
 * a texture, lays shapes over it back to front, since later shapes cover earlier ones, and passes
 * it to finish. The square button pictures share a framed plate, a hanging crate or a cloud, while
 * the snow on the ground is built from wavy outlines. Y grows downwards in these pictures.
 */
#include "content/rope_weather_art.h"

#include <cmath>

#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

// The shapes below use literal pixel positions for a 64 by 64 picture, with 32 as the centre, so
// changing this value alone would not scale them.
constexpr int kSize = 64;

// The second rectangle is inset by 3 pixels on every side, which leaves the darker first one
// showing as a frame.
std::shared_ptr<engine::TextureData> icon(const std::string& name) {
  auto t = art::make_texture(name, kSize, kSize);
  art::fill_rounded_rect(*t, 0, 0, kSize, kSize, 8, {0.13f, 0.13f, 0.17f, 1.0f});
  art::fill_rounded_rect(*t, 3, 3, kSize - 6, kSize - 6, 6, {0.23f, 0.23f, 0.29f, 1.0f});
  return t;
}

// A small crate hanging from a line tied to a peg: what a rope tool makes.
void hanging_crate(engine::TextureData& t, float width, Color line) {
  // The line ends at y 38, one pixel below the crate's top at 37, and the crate is painted after
  // it, so no gap shows between them.
  art::fill_circle(t, {32, 10}, 5, {0.8f, 0.8f, 0.85f, 1.0f});
  art::line(t, {32, 10}, {32, 38}, width, line);
  art::fill_rect(t, 21, 37, 22, 20, {0.75f, 0.54f, 0.3f, 1.0f});
  art::outline_rect(t, 21, 37, 22, 20, 3, {0.48f, 0.29f, 0.12f, 1.0f});
  art::line(t, {24, 40}, {40, 54}, 2.5f, {0.48f, 0.29f, 0.12f, 1.0f});
}

engine::Texture tool_rope() {
  auto t = icon("tool_rope");
  hanging_crate(*t, 4.0f, {0.86f, 0.7f, 0.45f, 1.0f});
  // Twists along the rope.
  for (int i = 0; i < 4; ++i) {
    // The marks start at y 14, 20, 26 and 32; the last ends at 35, just above the crate's top at
    // 37.
    const float y = 14.0f + 6.0f * static_cast<float>(i);
    art::line(*t, {30, y}, {34, y + 3}, 1.5f, {0.55f, 0.4f, 0.22f, 1.0f});
  }
  return art::finish(t);
}

engine::Texture tool_cable() {
  auto t = icon("tool_cable");
  hanging_crate(*t, 6.0f, {0.55f, 0.6f, 0.66f, 1.0f});
  // A bright streak left of the centre line, inside the 6 pixel wide cable. It stops at y 37
  // because it is painted after the crate and would otherwise run over it.
  art::line(*t, {30, 12}, {30, 37}, 1.5f, {0.85f, 0.9f, 0.95f, 1.0f});
  return art::finish(t);
}

engine::Texture rope_remove() {
  auto t = art::make_texture("rope_remove", kSize, kSize);
  art::fill_circle(*t, {32, 32}, 30, {0.85f, 0.15f, 0.15f, 1.0f});
  art::outline_circle(*t, {32, 32}, 30, 4, {1, 1, 1, 1});
  art::line(*t, {21, 21}, {43, 43}, 7, {1, 1, 1, 1});
  art::line(*t, {43, 21}, {21, 43}, 7, {1, 1, 1, 1});
  return art::finish(t);
}

// Wavy top edge as a polygon across the picture, from the left edge to the right.
std::vector<Vec2> wavy_band(float w, float top, float bottom, float amp, float waves, float phase) {
  // The two sines are weighted 0.7 and 0.3, so the edge stays within amp of top. The 49 edge
  // points run left to right, then the two bottom corners close the outline.
  std::vector<Vec2> pts;
  const int n = 48;
  for (int i = 0; i <= n; ++i) {
    const float x = w * static_cast<float>(i) / n;
    const float a = static_cast<float>(i) / n * waves * 2.0f * engine::kPi + phase;
    pts.push_back({x, top + amp * (std::sin(a) * 0.7f + std::sin(2.3f * a + 1.0f) * 0.3f)});
  }
  pts.push_back({w, bottom});
  pts.push_back({0, bottom});
  return pts;
}

// Snow lying on the floor: a bright wavy cap over a paler layer that soaks into the ground.
// Whole waves over the width, so tiles side by side join.
engine::Texture snow_cover() {
  const int w = 256, h = 64;
  auto t = art::make_texture("snow_cover", w, h);
  // Three layers, back to front: the pale one reaches the bottom at 64, the bright cap spans about
  // 8 to 26, and the thin band from about 24 to 30 covers the cap's straight lower edge.
  art::fill_polygon(*t, wavy_band(w, 22, 64, 3, 2, 0.0f), {0.9f, 0.93f, 0.98f, 0.8f});
  art::fill_polygon(*t, wavy_band(w, 8, 26, 4, 3, 0.5f), {0.98f, 0.99f, 1.0f, 1.0f});
  art::fill_polygon(*t, wavy_band(w, 24, 30, 2, 4, 1.3f), {0.8f, 0.86f, 0.95f, 0.8f});
  // Glints.
  for (int i = 0; i < 9; ++i) {
    const float x = 14.0f + 27.0f * static_cast<float>(i);
    // The remainder scatters the heights without randomness: 14, 21, 19, 17 and so on, between 14
    // and 22, which keeps the glints inside the bright cap.
    art::fill_circle(*t, {x, 14.0f + static_cast<float>((i * 7) % 9)}, 1.6f, {1, 1, 1, 1});
  }
  return art::finish(t);
}

// A drift heaped against a wall on its left side: high at the wall, easing down to the floor.
engine::Texture snow_drift() {
  const int w = 128, h = 96;
  auto t = art::make_texture("snow_drift", w, h);
  std::vector<Vec2> pts;
  for (int i = 0; i <= 32; ++i) {
    const float u = static_cast<float>(i) / 32.0f;
    // This easing is flat at both ends: u of 0, 0.5 and 1 gives 0, 0.5 and 1. The height therefore
    // runs from y 6 at the wall to about 93 of 96 at the far end, with a small sine for
    // unevenness.
    const float ease = u * u * (3.0f - 2.0f * u);
    pts.push_back({u * w, 6.0f + (h - 10.0f) * ease + 3.0f * std::sin(u * 9.0f)});
  }
  pts.push_back({w, h});
  pts.push_back({0, h});
  art::fill_polygon(*t, pts, {0.97f, 0.98f, 1.0f, 1.0f});
  return art::finish(t);
}

engine::Texture weather_normal() {
  auto t = art::make_texture("weather_normal", kSize, kSize);
  const Color sun{1.0f, 0.8f, 0.25f, 1.0f};
  // Eight rays, 45 degrees apart, run from radius 15 to 24, leaving a gap around the disc of
  // radius 11.
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * engine::kPi / 4.0f;
    art::line(*t, {32 + 15 * std::cos(a), 32 + 15 * std::sin(a)},
              {32 + 24 * std::cos(a), 32 + 24 * std::sin(a)}, 4, sun);
  }
  art::fill_circle(*t, {32, 32}, 11, sun);
  return art::finish(t);
}

// The left and right puffs and the bar all end at y + 9, which gives the cloud a flat underside;
// at y 22 that is 31, clear of the flakes and drops below.
void cloud(engine::TextureData& t, float y) {
  const Color c{0.85f, 0.88f, 0.93f, 1.0f};
  art::fill_circle(t, {24, y}, 9, c);
  art::fill_circle(t, {36, y - 4}, 11, c);
  art::fill_circle(t, {46, y + 1}, 8, c);
  art::fill_rounded_rect(t, 15, y, 39, 9, 4, c);
}

engine::Texture weather_snow() {
  auto t = art::make_texture("weather_snow", kSize, kSize);
  cloud(*t, 22);
  for (Vec2 p : {Vec2{20, 44}, Vec2{33, 50}, Vec2{45, 42}}) {
    // Three strokes through the centre, 60 degrees apart, make a flake with six arms.
    for (int i = 0; i < 3; ++i) {
      const float a = static_cast<float>(i) * engine::kPi / 3.0f;
      const Vec2 d{5.5f * std::cos(a), 5.5f * std::sin(a)};
      art::line(*t, p - d, p + d, 2, {1, 1, 1, 1});
    }
  }
  return art::finish(t);
}

engine::Texture weather_rain() {
  auto t = art::make_texture("weather_rain", kSize, kSize);
  cloud(*t, 22);
  const Color drop{0.45f, 0.7f, 1.0f, 1.0f};
  for (Vec2 p : {Vec2{22, 40}, Vec2{33, 46}, Vec2{44, 40}, Vec2{28, 52}, Vec2{40, 53}})
    art::line(*t, p, p + Vec2{-3, 7}, 3, drop);
  return art::finish(t);
}

}  // namespace

// The table is built once, on the first call. A new picture needs a painter and an entry here,
// with the same name that the painter gives its texture.
engine::Texture rope_weather_texture(const std::string& name) {
  static const engine::TextureRegistry painters{
      {"tool_rope", tool_rope},       {"tool_cable", tool_cable},
      {"rope_remove", rope_remove},   {"snow_cover", snow_cover},
      {"snow_drift", snow_drift},     {"weather_normal", weather_normal},
      {"weather_snow", weather_snow}, {"weather_rain", weather_rain},
  };
  return painters.get(name);
}

}  // namespace content
