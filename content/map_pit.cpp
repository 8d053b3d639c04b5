// Scene 2: a desert with a wide pit dug between two sand plateaus. The pit's floor and walls
// sit where the splat and blast tables place blood and scorch marks on them.
#include <algorithm>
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
constexpr float kPitFloor = -22.5f;
constexpr float kPitLeft = 5.7f;
constexpr float kPitRight = 39.4f;
constexpr float kLeft = -20.0f;
constexpr float kRight = 60.0f;
constexpr float kUp = 22.0f;
constexpr float kThick = 8.0f;
// The rock under the ground reaches into it: no seam between them to drop a thing into.
constexpr float kSeam = 1.0f;
constexpr float kViewSize = 14.0f;  // the opening view's half height
// The side walls reach past the widest view a phone shows zoomed all the way out.
constexpr float kSideThick = 20.0f;

// Blends linearly, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so callers keep
// it between 0 and 1.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Desert sky above the plateaus: a warm gradient, the sun, dunes and two pyramids.
engine::Texture paint_desert_sky(const char* name) {
  constexpr int W = 960, H = 300;
  auto t = art::make_texture(name, W, H);
  const Color top{0.98f, 0.62f, 0.36f, 1}, low{1.0f, 0.88f, 0.62f, 1};
  for (int y = 0; y < H; ++y)
    art::fill_rect(*t, 0, static_cast<float>(y), W, 1, mix(top, low, static_cast<float>(y) / H));
  art::fill_circle(*t, {560, 175}, 50, {1.0f, 0.95f, 0.7f, 0.35f});
  art::fill_circle(*t, {560, 175}, 34, {1.0f, 0.93f, 0.55f, 1});
  // Far dunes, then the pyramids, then the nearer dunes.
  std::vector<Vec2> far{{0, H}};
  for (int x = 0; x <= W; x += 20)
    far.push_back({static_cast<float>(x), 230.0f -
                                              18.0f * std::sin(static_cast<float>(x) * 0.011f) -
                                              8.0f * std::sin(static_cast<float>(x) * 0.031f)});
  far.push_back({W, H});
  art::fill_polygon(*t, far, {0.93f, 0.72f, 0.46f, 1});
  auto pyramid = [&](float cx, float base, float half) {
    const float top_y = base - half * 0.95f;
    art::fill_polygon(*t, {{cx - half, base}, {cx, top_y}, {cx + half, base}},
                      {0.86f, 0.64f, 0.38f, 1});
    art::fill_polygon(*t, {{cx, top_y}, {cx + half, base}, {cx + half * 0.25f, base}},
                      {0.7f, 0.5f, 0.3f, 1});
    for (int i = 1; i < 6; ++i) {
      const float y = top_y + (base - top_y) * static_cast<float>(i) / 6.0f;
      const float w = half * (y - top_y) / (base - top_y);
      art::line(*t, {cx - w, y}, {cx + w, y}, 1.5f, {0.62f, 0.44f, 0.26f, 0.6f});
    }
  };
  pyramid(300, 236, 120);
  pyramid(470, 242, 70);
  std::vector<Vec2> near{{0, H}};
  for (int x = 0; x <= W; x += 20)
    near.push_back(
        {static_cast<float>(x), 270.0f - 14.0f * std::sin(static_cast<float>(x) * 0.008f + 1.0f)});
  near.push_back({W, H});
  art::fill_polygon(*t, near, {0.9f, 0.7f, 0.42f, 1});
  // A cactus on the left dune.
  const Color cactus{0.3f, 0.5f, 0.28f, 1};
  art::fill_rounded_rect(*t, 110, 200, 14, 70, 7, cactus);
  art::fill_rounded_rect(*t, 92, 220, 10, 26, 5, cactus);
  art::fill_rounded_rect(*t, 92, 240, 24, 8, 4, cactus);
  art::fill_rounded_rect(*t, 132, 210, 10, 26, 5, cactus);
  art::fill_rounded_rect(*t, 118, 230, 24, 8, 4, cactus);
  return art::finish(t);
}

engine::Texture desert_sky() {
  const char* name = "map2_sky";
  return engine::painted(name, [&] { return paint_desert_sky(name); });
}

// The pit's back wall: layers of sand and rock, darker with depth.
engine::Texture paint_pit_back(const char* name) {
  constexpr int W = 512, H = 280;
  auto t = art::make_texture(name, W, H);
  const Color top{0.66f, 0.48f, 0.3f, 1}, bottom{0.36f, 0.24f, 0.16f, 1};
  for (int y = 0; y < H; ++y)
    art::fill_rect(*t, 0, static_cast<float>(y), W, 1, mix(top, bottom, static_cast<float>(y) / H));
  for (int i = 0; i < 6; ++i) {
    const float y = 30.0f + 42.0f * static_cast<float>(i);
    std::vector<Vec2> band{{0, y}};
    for (int x = 0; x <= W; x += 32)
      band.push_back({static_cast<float>(x),
                      y + 6.0f * std::sin(static_cast<float>(x) * 0.02f + static_cast<float>(i))});
    art::line(*t, band[0], band[1], 2, {0.3f, 0.2f, 0.12f, 0.35f});
    for (std::size_t k = 1; k + 1 < band.size(); ++k)
      art::line(*t, band[k], band[k + 1], 2, {0.3f, 0.2f, 0.12f, 0.35f});
  }
  for (int i = 0; i < 14; ++i) {
    const float x = static_cast<float>((i * 151) % W), y = static_cast<float>(40 + (i * 97) % 220);
    art::fill_circle(*t, {x, y}, 4.0f + static_cast<float>(i % 4), {0.5f, 0.4f, 0.32f, 0.8f});
  }
  // An old wooden ladder down the left side.
  const Color wood{0.45f, 0.3f, 0.16f, 1};
  art::line(*t, {30, 0}, {30, H}, 5, wood);
  art::line(*t, {58, 0}, {58, H}, 5, wood);
  for (int y = 12; y < H; y += 24)
    art::line(*t, {30, static_cast<float>(y)}, {58, static_cast<float>(y)}, 4, wood);
  return art::finish(t);
}

engine::Texture pit_back() {
  const char* name = "map2_pit";
  return engine::painted(name, [&] { return paint_pit_back(name); });
}

void desert_scenery(engine::Scene& scene) {
  const float sky_h = kUp - kGround;
  add_scenery(scene, "Scenery_Sky", desert_sky(), {(kLeft + kRight) * 0.5f, kGround + sky_h * 0.5f},
              {kRight - kLeft + 2.0f * kSideThick, sky_h}, -30);
  add_scenery(scene, "Scenery_Pit", pit_back(),
              {(kPitLeft + kPitRight) * 0.5f, (kGround + kPitFloor) * 0.5f},
              {kPitRight - kPitLeft, kGround - kPitFloor}, -30);
}

}  // namespace

MapLayout pit_layout() {
  MapLayout m;
  const Color sand{0.82f, 0.66f, 0.4f, 1}, rock{0.62f, 0.46f, 0.3f, 1},
      deep{0.48f, 0.34f, 0.22f, 1};
  const float outer_l = kLeft - kSideThick, outer_r = kRight + kSideThick;
  const float side_h = kGround - kPitFloor;
  // Rock fills the plateaus down to under the pit floor, and the side walls reach as deep:
  // no view shows empty space under the ground.
  const float bottom = kPitFloor - kThick;
  const float rock_h = kGround - bottom;
  const float wall_h = kUp + kThick - bottom;
  const float wall_y = (kUp + kThick + bottom) * 0.5f;
  // Walls sit on their faces: the nearest-wall query measures to each one's position.
  // Listed horizontal surfaces first (both plateaus, the pit floor, the ceiling), then the
  // vertical.
  m.walls = {
      // Unlisted rock under each plateau, first so the sand draws over its top.
      {"rock_fill",
       {(outer_l + kPitLeft) * 0.5f, kGround - kThick + kSeam},
       {kPitLeft - outer_l, rock_h - kThick + kSeam},
       {0, -(rock_h - kThick + kSeam) * 0.5f},
       deep,
       false,
       true,
       false},
      {"rock_fill",
       {(kPitRight + outer_r) * 0.5f, kGround - kThick + kSeam},
       {outer_r - kPitRight, rock_h - kThick + kSeam},
       {0, -(rock_h - kThick + kSeam) * 0.5f},
       deep,
       false,
       true,
       false},
      {"ground",
       {(outer_l + kPitLeft) * 0.5f, kGround},
       {kPitLeft - outer_l, kThick},
       {0, -kThick * 0.5f},
       sand},
      {"ground",
       {(kPitRight + outer_r) * 0.5f, kGround},
       {outer_r - kPitRight, kThick},
       {0, -kThick * 0.5f},
       sand},
      {"Hole_ground",
       {(kPitLeft + kPitRight) * 0.5f, kPitFloor},
       {kPitRight - kPitLeft + 2.0f * kThick, kThick},
       {0, -kThick * 0.5f},
       deep},
      {"up", {(kLeft + kRight) * 0.5f, kUp}, {outer_r - outer_l, kThick}, {0, kThick * 0.5f}, rock},
      {"left", {kLeft, wall_y}, {kSideThick, wall_h}, {-kSideThick * 0.5f, 0}, rock},
      {"Hole_Left",
       {kPitLeft, kPitFloor + side_h * 0.5f},
       {kThick, side_h},
       {-kThick * 0.5f, 0},
       deep},
      {"Hole_Right",
       {kPitRight, kPitFloor + side_h * 0.5f},
       {kThick, side_h},
       {kThick * 0.5f, 0},
       deep},
      {"right", {kRight, wall_y}, {kSideThick, wall_h}, {kSideThick * 0.5f, 0}, rock},
  };
  m.left = kLeft;
  m.right = kRight;
  m.down = kPitFloor;
  m.up = kUp;
  // All the way out, the whole map from the pit floor to the ceiling.
  m.zoom_max = (kUp - kPitFloor) * 0.5f + 1.0f;
  // The opening view reaches down to the pit floor, so a body dropped in its middle lands
  // in sight: as low as the walls let the view go.
  m.camera_start = {(kPitLeft + kPitRight) * 0.5f, kPitFloor - 1.0f + kViewSize};
  m.atomic_at = {(kPitLeft + kPitRight) * 0.5f, kPitFloor + 10.0f};
  m.camera_size = kViewSize;
  m.sky = {1.0f, 0.8f, 0.55f, 1};
  m.bomb_ground = kGround;
  m.bomb_top = kUp;
  m.bomb_left = kLeft;
  m.bomb_right = kRight;
  m.splats = splat_bands(kGround, kUp, kLeft, kRight);
  m.background = desert_scenery;
  m.openings = {{kPitLeft, kPitRight}};
  return m;
}

void build_pit_map(engine::Scene& scene) {
  build_map(scene, pit_layout());
}

}  // namespace content
