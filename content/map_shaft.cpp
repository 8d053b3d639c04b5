// Scene 3: a field at night ending in a deep mine shaft against a right cliff. Whatever goes
// over the edge falls a long way down to the shaft's floor.
#include <cmath>

#include "content/map_layout.h"
#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

constexpr float kGround = -4.0f;
constexpr float kLeft = -4.0f;
constexpr float kShaftLeft = 46.0f;
constexpr float kCliff = 61.55f;
constexpr float kShaftFloor = -163.0f;
constexpr float kSky = 24.0f;  // an open sky: no wall, only a limit
constexpr float kThick = 8.0f;
// The rock under the ground reaches into it: no seam between them to drop a thing into.
constexpr float kSeam = 1.0f;

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Night sky: deep blue gradient, moon, stars, dark hills and a far town with lit windows.
engine::Texture paint_night_sky(const char* name) {
  constexpr int W = 900, H = 360;
  auto t = art::make_texture(name, W, H);
  const Color top{0.04f, 0.05f, 0.16f, 1}, low{0.16f, 0.2f, 0.38f, 1};
  for (int y = 0; y < H; ++y)
    art::fill_rect(*t, 0, static_cast<float>(y), W, 1, mix(top, low, static_cast<float>(y) / H));
  // Stars from a fixed scatter, so every run shows the same sky.
  unsigned seed = 12345u;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  for (int i = 0; i < 120; ++i) {
    const Vec2 p{next() * W, next() * 240.0f};
    const float r = 0.8f + next() * 1.6f;
    art::fill_circle(*t, p, r, {1, 1, 0.95f, 0.5f + 0.5f * next()});
  }
  art::fill_circle(*t, {600, 228}, 44, {0.9f, 0.92f, 1.0f, 0.12f});
  art::fill_circle(*t, {600, 228}, 26, {0.95f, 0.95f, 0.86f, 1});
  art::fill_circle(*t, {592, 221}, 5, {0.82f, 0.82f, 0.75f, 1});
  art::fill_circle(*t, {609, 236}, 4, {0.82f, 0.82f, 0.75f, 1});
  std::vector<Vec2> hills{{0, H}};
  for (int x = 0; x <= W; x += 15)
    hills.push_back(
        {static_cast<float>(x), 280.0f - 30.0f * std::sin(static_cast<float>(x) * 0.007f + 0.5f) -
                                    10.0f * std::sin(static_cast<float>(x) * 0.023f)});
  hills.push_back({W, H});
  art::fill_polygon(*t, hills, {0.08f, 0.1f, 0.17f, 1});
  // The town: blocks on the far hill, a few windows lit.
  const Color block{0.1f, 0.12f, 0.2f, 1}, lamp{1.0f, 0.85f, 0.45f, 1};
  for (int i = 0; i < 11; ++i) {
    const float x = 670.0f + 17.0f * static_cast<float>(i);
    const float h = 12.0f + static_cast<float>((i * 37) % 26);
    art::fill_rect(*t, x, 282.0f - h, 15, h + 30, block);
    for (int wy = 0; wy < 2; ++wy)
      for (int wx = 0; wx < 2; ++wx)
        if ((i + wx * 3 + wy * 5) % 3 == 0)
          art::fill_rect(*t, x + 3 + 6.0f * static_cast<float>(wx),
                         282.0f - h + 4 + 6.0f * static_cast<float>(wy), 3, 3, lamp);
  }
  std::vector<Vec2> field{{0, H}};
  for (int x = 0; x <= W; x += 30)
    field.push_back(
        {static_cast<float>(x), 336.0f - 8.0f * std::sin(static_cast<float>(x) * 0.013f)});
  field.push_back({W, H});
  art::fill_polygon(*t, field, {0.06f, 0.09f, 0.1f, 1});
  return art::finish(t);
}

engine::Texture night_sky() {
  const char* name = "map3_sky";
  return engine::painted(name, [&] { return paint_night_sky(name); });
}

// The shaft's back wall: dark rock with timber frames every few metres and a lamp or two.
engine::Texture paint_shaft_back(const char* name) {
  constexpr int W = 64, H = 640;
  auto t = art::make_texture(name, W, H);
  const Color top{0.1f, 0.1f, 0.13f, 1}, bottom{0.03f, 0.03f, 0.05f, 1};
  for (int y = 0; y < H; ++y)
    art::fill_rect(*t, 0, static_cast<float>(y), W, 1, mix(top, bottom, static_cast<float>(y) / H));
  const Color timber{0.3f, 0.2f, 0.12f, 1};
  for (int y = 20; y < H; y += 48) {
    art::fill_rect(*t, 0, static_cast<float>(y), W, 4, timber);
    art::fill_rect(*t, 2, static_cast<float>(y), 4, 40, timber);
    art::fill_rect(*t, W - 6, static_cast<float>(y), 4, 40, timber);
  }
  for (int y = 60; y < H; y += 144)
    art::fill_circle(*t, {W * 0.5f, static_cast<float>(y)}, 3, {1.0f, 0.8f, 0.4f, 1});
  return art::finish(t);
}

engine::Texture shaft_back() {
  const char* name = "map3_shaft";
  return engine::painted(name, [&] { return paint_shaft_back(name); });
}

void night_scenery(engine::Scene& scene) {
  const float sky_h = kSky - kGround;
  add_scenery(scene, "Scenery_Sky", night_sky(), {(kLeft + kCliff) * 0.5f, kGround + sky_h * 0.5f},
              {kCliff - kLeft + 2.0f * kThick, sky_h}, -30);
  add_scenery(scene, "Scenery_Shaft", shaft_back(),
              {(kShaftLeft + kCliff) * 0.5f, (kGround + kShaftFloor) * 0.5f},
              {kCliff - kShaftLeft, kGround - kShaftFloor}, -30);
}

}  // namespace

MapLayout shaft_layout() {
  MapLayout m;
  const Color grass{0.16f, 0.24f, 0.18f, 1}, cliff{0.24f, 0.25f, 0.3f, 1},
      rock{0.14f, 0.14f, 0.17f, 1};
  const float outer_l = kLeft - kThick;
  const float cliff_h = kSky - kShaftFloor + 2.0f * kThick;
  const float side_h = kGround - kShaftFloor;
  // Rock fills the field down to under the shaft floor, and the left wall reaches as deep:
  // no view shows empty space under the ground.
  const float bottom = kShaftFloor - kThick;
  const float rock_h = kGround - bottom;
  const float wall_h = kSky + kThick - bottom;
  // Walls sit on their faces: the nearest-wall query measures to each one's position. Four
  // listed walls, two horizontal then two vertical; the unlisted shaft side comes first so
  // the grass draws over its top.
  m.walls = {
      // The shaft's left side takes blood where it is hit; the open sky only keeps things in.
      {"shaft_side",
       {kShaftLeft, kShaftFloor + side_h * 0.5f},
       {kThick, side_h},
       {-kThick * 0.5f, 0},
       rock,
       false},
      // Unlisted rock under the field, before the grass so the grass draws over its top.
      {"rock_fill",
       {(outer_l + kShaftLeft) * 0.5f, kGround - kThick + kSeam},
       {kShaftLeft - outer_l, rock_h - kThick + kSeam},
       {0, -(rock_h - kThick + kSeam) * 0.5f},
       rock,
       false,
       true,
       false},
      {"ground",
       {(outer_l + kShaftLeft) * 0.5f, kGround},
       {kShaftLeft - outer_l, kThick},
       {0, -kThick * 0.5f},
       grass},
      {"Hole2_ground",
       {(kShaftLeft + kCliff) * 0.5f, kShaftFloor},
       {kCliff - kShaftLeft + 2.0f * kThick, kThick},
       {0, -kThick * 0.5f},
       rock},
      {"left",
       {kLeft, (kSky + kThick + bottom) * 0.5f},
       {kThick, wall_h},
       {-kThick * 0.5f, 0},
       cliff},
      {"self_right",
       {kCliff, kShaftFloor + cliff_h * 0.5f - kThick},
       {kThick, cliff_h},
       {kThick * 0.5f, 0},
       cliff},
      {"sky_limit",
       {(kLeft + kCliff) * 0.5f, kSky},
       {kCliff - kLeft + 2.0f * kThick, kThick},
       {0, kThick * 0.5f},
       {},
       false,
       false,
       false},
  };
  m.left = kLeft;
  m.right = kCliff;
  m.down = kShaftFloor;
  m.up = kSky;
  m.zoom_max = 16.0f;
  m.camera_start = {44.0f, 0.0f};
  m.atomic_at = {44.0f, kGround + 10.0f};
  m.camera_size = 9.0f;
  m.sky = {0.04f, 0.05f, 0.16f, 1};
  m.bomb_ground = kGround;
  m.bomb_top = kSky;
  m.bomb_left = kLeft;
  m.bomb_right = kCliff;
  m.splats = splat_bands(kGround, kSky, kLeft, kCliff);
  m.background = night_scenery;
  m.openings = {{kShaftLeft, kCliff}};
  return m;
}

void build_shaft_map(engine::Scene& scene) {
  build_map(scene, shaft_layout());
}

}  // namespace content
