/*
 * Paints the weapons, explosives and blast effects as pixel pictures and derives small square
 * icons from the weapon ones. A request comes in by name through weapon_texture, whose static
 * table pairs it with a painter; the painter makes a texture, lays shapes on it from back to front
 * and passes it to art::finish. Icons take a second path: register_weapon_icons names them, and
 * icon_of gets the picture back through weapon_texture and resamples it. Coordinates are texture
 * pixels with y growing downwards, so the order of the drawing calls is part of each picture.
 */
#include "content/weapon_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

const Color kSteel{0.80f, 0.83f, 0.87f, 1.0f};
const Color kSteelDark{0.45f, 0.48f, 0.53f, 1.0f};
const Color kEdge{0.97f, 0.98f, 1.0f, 1.0f};
const Color kWood{0.50f, 0.30f, 0.15f, 1.0f};
const Color kWoodDark{0.33f, 0.19f, 0.09f, 1.0f};
const Color kGunMetal{0.20f, 0.21f, 0.24f, 1.0f};
const Color kGunLight{0.36f, 0.38f, 0.42f, 1.0f};
const Color kGold{0.86f, 0.68f, 0.22f, 1.0f};

// Swords stand upright, blade down: hilt at the top of the texture, tip at the bottom.
engine::Texture knife() {
  // The knife's template shows this at 0.25 by 1.0 units, which is 128 pixels to a unit. Other
  // proportions here would stretch the picture and shift the blade away from its collision box.
  auto t = art::make_texture("knife", 32, 128);
  art::fill_polygon(*t, {{10, 48}, {24, 48}, {24, 108}, {16, 127}, {10, 112}}, kSteel);
  art::fill_polygon(*t, {{10, 48}, {14, 48}, {14, 112}, {10, 112}}, kSteelDark);
  art::line(*t, {24, 50}, {20, 118}, 1.5f, kEdge);
  art::fill_rounded_rect(*t, 4, 40, 24, 8, 3, kSteelDark);
  art::fill_rounded_rect(*t, 9, 2, 14, 40, 5, {0.12f, 0.12f, 0.13f, 1.0f});
  // Ridges at rows 8, 15, 22, 29 and 36; each drops two pixels to the right, so the last ends at
  // row 38, still on the grip.
  for (int y = 8; y < 40; y += 7)
    art::line(*t, {10, static_cast<float>(y)}, {22, static_cast<float>(y) + 2}, 1.5f,
              {0.3f, 0.3f, 0.32f, 1.0f});
  return art::finish(t);
}

engine::Texture long_sword() {
  auto t = art::make_texture("long_sword", 48, 256);
  art::fill_polygon(*t, {{17, 60}, {31, 60}, {31, 232}, {24, 255}, {17, 232}}, kSteel);
  art::line(*t, {24, 62}, {24, 236}, 2.5f, kSteelDark);
  art::line(*t, {30, 62}, {30, 232}, 1.2f, kEdge);
  art::fill_rounded_rect(*t, 2, 50, 44, 10, 4, kGold);
  art::fill_rounded_rect(*t, 19, 12, 10, 40, 3, {0.35f, 0.17f, 0.1f, 1.0f});
  art::fill_circle(*t, {24, 9}, 8, kGold);
  art::outline_circle(*t, {24, 9}, 8, 1.5f, {0.6f, 0.45f, 0.1f, 1.0f});
  return art::finish(t);
}

engine::Texture axe() {
  auto t = art::make_texture("axe", 96, 192);
  // Haft from the top down to the head, head at the bottom with its edge to the right.
  art::fill_rounded_rect(*t, 42, 0, 12, 150, 5, kWood);
  art::line(*t, {45, 4}, {45, 146}, 2, kWoodDark);
  // The full head goes down in light steel first, then the darker cheek covers columns 36 to 60.
  // In the other order the cheek would vanish under the light shape.
  art::fill_polygon(*t, {{36, 122}, {60, 122}, {92, 104}, {94, 184}, {60, 168}, {36, 168}}, kSteel);
  art::fill_polygon(*t, {{36, 122}, {60, 122}, {60, 168}, {36, 168}}, kSteelDark);
  art::line(*t, {91, 106}, {93, 182}, 3, kEdge);
  art::fill_rounded_rect(*t, 38, 150, 20, 42, 6, kWoodDark);
  return art::finish(t);
}

// Guns point along +x.
engine::Texture pistol() {
  auto t = art::make_texture("pistol", 96, 64);
  art::fill_rounded_rect(*t, 6, 8, 86, 20, 4, kGunMetal);
  art::fill_rect(*t, 10, 11, 78, 4, kGunLight);
  art::fill_polygon(*t, {{10, 26}, {34, 26}, {30, 62}, {8, 62}}, {0.28f, 0.17f, 0.1f, 1.0f});
  art::outline_circle(*t, {40, 34}, 8, 3, kGunMetal);
  art::fill_rect(*t, 86, 4, 4, 6, kGunMetal);
  return art::finish(t);
}

engine::Texture rifle() {
  auto t = art::make_texture("rifle", 256, 64);
  art::fill_polygon(*t, {{0, 18}, {60, 16}, {60, 40}, {8, 56}, {0, 56}}, kWood);
  art::fill_rounded_rect(*t, 56, 14, 110, 24, 4, kGunMetal);
  art::fill_rect(*t, 164, 20, 90, 8, kGunMetal);
  art::fill_rect(*t, 164, 22, 90, 2, kGunLight);
  art::fill_polygon(*t, {{110, 36}, {128, 36}, {136, 62}, {118, 62}}, kGunMetal);
  art::fill_polygon(*t, {{70, 36}, {86, 36}, {82, 56}, {68, 56}}, kWood);
  art::fill_rounded_rect(*t, 84, 4, 56, 10, 4, {0.1f, 0.1f, 0.12f, 1.0f});
  art::fill_circle(*t, {140, 9}, 5, {0.3f, 0.6f, 0.9f, 1.0f});
  art::fill_rect(*t, 246, 14, 4, 6, kGunMetal);
  return art::finish(t);
}

engine::Texture shotgun() {
  auto t = art::make_texture("shotgun", 224, 64);
  art::fill_polygon(*t, {{0, 20}, {56, 18}, {56, 40}, {6, 58}, {0, 58}}, kWoodDark);
  art::fill_rounded_rect(*t, 52, 14, 70, 26, 5, kGunMetal);
  art::fill_rect(*t, 118, 14, 104, 12, kGunMetal);
  art::fill_rect(*t, 118, 27, 96, 9, kGunLight);
  art::fill_rounded_rect(*t, 128, 27, 52, 12, 4, kWood);
  for (int x = 134; x < 178; x += 8)
    art::line(*t, {static_cast<float>(x), 29}, {static_cast<float>(x), 37}, 1.5f, kWoodDark);
  art::fill_polygon(*t, {{66, 38}, {82, 38}, {78, 58}, {64, 58}}, kWoodDark);
  return art::finish(t);
}

// Paints all four bombs. A positive stick count gives a tied bundle; zero gives a round shell,
// with the band colour used for its cap. The test also keeps zero from reaching the division
// below.
engine::Texture bomb(const std::string& name, Color shell, Color band, int dynamite_sticks) {
  auto t = art::make_texture(name, 64, 80);
  if (dynamite_sticks > 0) {
    // The sticks share 56 pixels, with 4 left over at each side. Three sticks get 18.7 each and
    // start at 4, 22.7 and 41.3; the inset of one pixel on both sides leaves a gap of two between
    // neighbours.
    const float w = 56.0f / static_cast<float>(dynamite_sticks);
    for (int i = 0; i < dynamite_sticks; ++i) {
      const float x = 4.0f + w * static_cast<float>(i);
      art::fill_rounded_rect(*t, x + 1, 22, w - 2, 56, 4, shell);
      art::fill_rect(*t, x + 1, 30, w - 2, 4, {0.95f, 0.9f, 0.8f, 1.0f});
    }
    art::fill_rect(*t, 2, 46, 60, 8, band);
  } else {
    art::fill_circle(*t, {32, 48}, 30, shell);
    art::fill_circle(*t, {22, 38}, 8, {1, 1, 1, 0.35f});
    art::fill_rounded_rect(*t, 24, 14, 16, 8, 2, band);
  }
  // Fuse with a spark.
  art::line(*t, {32, 20}, {40, 6}, 3, {0.55f, 0.45f, 0.3f, 1.0f});
  art::fill_circle(*t, {41, 5}, 4.5f, {1.0f, 0.75f, 0.2f, 1.0f});
  art::fill_circle(*t, {41, 5}, 2.0f, {1.0f, 1.0f, 0.8f, 1.0f});
  return art::finish(t);
}

engine::Texture atomic_bomb() {
  auto t = art::make_texture("atomic_bomb", 128, 64);
  art::fill_rounded_rect(*t, 10, 12, 100, 40, 20, {0.42f, 0.47f, 0.35f, 1.0f});
  art::fill_polygon(*t, {{100, 14}, {126, 4}, {126, 60}, {100, 50}}, {0.3f, 0.34f, 0.25f, 1.0f});
  art::fill_circle(*t, {44, 32}, 12, {0.98f, 0.85f, 0.1f, 1.0f});
  for (int k = 0; k < 3; ++k) {
    // Three blades a third of a turn apart, the first at -90 degrees, which is straight up because
    // y grows downwards. Their corners lie 2 and 10 pixels out, inside the yellow disc of radius
    // 12.
    const float a = static_cast<float>(k) * 2.0944f - 1.5708f;
    const Vec2 c{44, 32};
    const Vec2 p1{c.x + 10 * std::cos(a - 0.45f), c.y + 10 * std::sin(a - 0.45f)};
    const Vec2 p2{c.x + 10 * std::cos(a + 0.45f), c.y + 10 * std::sin(a + 0.45f)};
    art::fill_polygon(*t, {{c.x + 2 * std::cos(a), c.y + 2 * std::sin(a)}, p1, p2},
                      {0.1f, 0.1f, 0.1f, 1.0f});
  }
  art::fill_circle(*t, {44, 32}, 2.5f, {0.1f, 0.1f, 0.1f, 1.0f});
  art::fill_circle(*t, {26, 22}, 5, {1, 1, 1, 0.3f});
  return art::finish(t);
}

// Soft round glow: white-hot core, orange body, red rim.
engine::Texture fireball() {
  auto t = art::make_texture("fireball", 128, 128);
  const Color rings[] = {{0.55f, 0.08f, 0.02f, 0.35f}, {0.9f, 0.25f, 0.03f, 0.6f},
                         {1.0f, 0.5f, 0.08f, 0.85f},   {1.0f, 0.78f, 0.25f, 0.95f},
                         {1.0f, 0.95f, 0.7f, 1.0f},    {1.0f, 1.0f, 0.95f, 1.0f}};
  // Paired by index with rings and sorted from wide to narrow, so the hot core lands last instead
  // of under the red disc. A new ring needs an entry in both arrays and a higher loop count.
  const float radii[] = {63, 54, 44, 33, 22, 12};
  for (int i = 0; i < 6; ++i) art::fill_circle(*t, {64, 64}, radii[i], rings[i]);
  // Flame tongues round the rim.
  for (int k = 0; k < 12; ++k) {
    const float a = static_cast<float>(k) * 0.5236f + 0.2f;
    // Long and short tongues alternate. After the 0.85 factor a long one sits 51 pixels out with
    // radius 10 and reaches 61, just inside the half width of 64.
    const float r = (k % 2 == 0) ? 60.0f : 52.0f;
    art::fill_circle(*t, {64 + r * std::cos(a) * 0.85f, 64 + r * std::sin(a) * 0.85f},
                     (k % 2 == 0) ? 10.0f : 7.0f, {1.0f, 0.45f, 0.05f, 0.7f});
  }
  return art::finish(t);
}

engine::Texture smoke_puff() {
  auto t = art::make_texture("smoke_puff", 64, 64);
  art::fill_circle(*t, {32, 32}, 31, {0.25f, 0.24f, 0.23f, 0.35f});
  art::fill_circle(*t, {26, 28}, 20, {0.3f, 0.29f, 0.28f, 0.45f});
  art::fill_circle(*t, {38, 36}, 18, {0.2f, 0.19f, 0.18f, 0.45f});
  return art::finish(t);
}

// Scorch on a surface: the surface runs along the bottom edge, soot spreads upwards.
engine::Texture blast_mark() {
  auto t = art::make_texture("blast_mark", 192, 96);
  // Centred on row 96 of a texture 96 rows high, so the lower halves of the discs fall outside and
  // the soot gets a flat base.
  art::fill_circle(*t, {96, 96}, 92, {0.05f, 0.04f, 0.03f, 0.28f});
  art::fill_circle(*t, {96, 96}, 70, {0.05f, 0.04f, 0.03f, 0.4f});
  art::fill_circle(*t, {96, 96}, 46, {0.04f, 0.03f, 0.02f, 0.6f});
  // Soot streaks thrown out from the centre.
  for (int k = 0; k < 11; ++k) {
    // Runs from 195 to 345 degrees in steps of 15, all of which point upwards with y growing
    // downwards.
    const float a = 3.14159f + static_cast<float>(k + 1) * 3.14159f / 12.0f;
    // Uneven but repeatable lengths: 60, 67, 74, 81, 88, then 65 and so on. No random numbers are
    // involved, so the mark looks the same in each run.
    const float r = 60.0f + static_cast<float>((k * 37) % 30);
    art::line(*t, {96, 94}, {96 + r * std::cos(a), 94 + r * std::sin(a)}, 2.5f,
              {0.05f, 0.04f, 0.03f, 0.3f});
  }
  art::fill_circle(*t, {96, 96}, 18, {0.6f, 0.2f, 0.04f, 0.55f});
  return art::finish(t);
}

engine::Texture mushroom() {
  auto t = art::make_texture("mushroom", 256, 256);
  // Stem.
  art::fill_polygon(*t, {{104, 250}, {152, 250}, {140, 120}, {116, 120}},
                    {0.75f, 0.35f, 0.12f, 0.9f});
  art::fill_polygon(*t, {{114, 250}, {142, 250}, {134, 126}, {122, 126}},
                    {1.0f, 0.75f, 0.3f, 0.9f});
  // Cap and its ring.
  art::fill_circle(*t, {128, 84}, 74, {0.55f, 0.22f, 0.1f, 0.92f});
  art::fill_circle(*t, {100, 76}, 46, {0.85f, 0.4f, 0.12f, 0.9f});
  art::fill_circle(*t, {158, 80}, 48, {0.8f, 0.35f, 0.1f, 0.9f});
  art::fill_circle(*t, {128, 64}, 34, {1.0f, 0.8f, 0.35f, 0.95f});
  art::fill_rounded_rect(*t, 70, 140, 116, 22, 11, {0.6f, 0.28f, 0.12f, 0.85f});
  art::fill_circle(*t, {128, 250}, 6, {0, 0, 0, 0});
  return art::finish(t);
}

// Side bar picture: the weapon fitted into a square, turned to lie along the diagonal when
// it is long and thin.
engine::Texture icon_of(const std::string& icon_name, const std::string& picture) {
  const engine::Texture src = weapon_texture(picture);
  constexpr int kIcon = 64;
  auto t = art::make_texture(icon_name, kIcon, kIcon);
  // Without a source picture the square is finished undrawn, so the caller still gets a texture.
  if (!src) return art::finish(t);
  const engine::TextureData& d = *src.data();
  const float aspect = static_cast<float>(std::max(d.width, d.height)) /
                       static_cast<float>(std::min(d.width, d.height));
  // The knife and rifle, both 4 to 1, are turned by 45 degrees; the axe and atomic bomb, at 2 to
  // 1, stay as they are. The sign differs for tall and wide pictures so that a sword's tip ends at
  // the lower left and a gun's muzzle at the upper right.
  const float turn = aspect > 2.5f ? (d.height > d.width ? 0.7854f : -0.7854f) : 0.0f;
  const float c = std::cos(turn), sn = std::sin(turn);
  // Size that fits the turned picture into the square with a small margin.
  const float w = static_cast<float>(d.width), hgt = static_cast<float>(d.height);
  // Sides of the upright box round the turned picture. For the knife, 32 by 128, both are (32 +
  // 128) * 0.707 = 113, which gives a scale of 58 / 113 = 0.51 and leaves 3 pixels free at each
  // edge.
  const float bw = std::fabs(w * c) + std::fabs(hgt * sn),
              bh = std::fabs(w * sn) + std::fabs(hgt * c);
  const float scale = (kIcon - 6.0f) / std::max(bw, bh);
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      // Back from the icon pixel to the picture pixel.
      const float dx = (static_cast<float>(x) + 0.5f - kIcon * 0.5f) / scale;
      const float dy = (static_cast<float>(y) + 0.5f - kIcon * 0.5f) / scale;
      // Applies the opposite turn, then moves the origin from the picture's middle to its corner.
      // Going from icon to picture gives each icon pixel one source point, so shrinking or turning
      // leaves no holes.
      const float sx = dx * c + dy * sn + w * 0.5f, sy = -dx * sn + dy * c + hgt * 0.5f;
      // A plain cast would turn -0.4 into 0 and let points just outside the picture copy its first
      // row or column; floor gives -1, which the range test rejects.
      const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      if (ix < 0 || iy < 0 || ix >= d.width || iy >= d.height) continue;
      t->rgba[static_cast<std::size_t>(y * kIcon + x)] =
          d.rgba[static_cast<std::size_t>(iy * d.width + ix)];
    }
  return art::finish(t);
}

}  // namespace

void register_weapon_icons() {
  // Each name here needs a painter in weapon_texture, or its icon stays undrawn. The callback
  // below holds name and p by reference, so it is usable only within its own pass of the loop.
  const char* const pictures[] = {"knife",  "long_sword", "axe",        "pistol",
                                  "rifle",  "shotgun",    "bomb_0",     "bomb_1",
                                  "bomb_2", "bomb_3",     "atomic_bomb"};
  for (const char* p : pictures) {
    const std::string name = std::string("icon_") + p;
    engine::painted(name, [&] { return icon_of(name, p); });
  }
}

engine::Texture weapon_texture(const std::string& name) {
  // Built once, on the first call. The bombs go through lambdas because their shared painter takes
  // arguments; the name inside each lambda has to match its key.
  static const engine::TextureRegistry painters{
      {"knife", knife},
      {"long_sword", long_sword},
      {"axe", axe},
      {"pistol", pistol},
      {"rifle", rifle},
      {"shotgun", shotgun},
      {"bomb_0",
       [] {
         return bomb("bomb_0", {0.78f, 0.16f, 0.12f, 1.0f}, {0.3f, 0.1f, 0.08f, 1}, 3);
       }},
      {"bomb_1",
       [] {
         return bomb("bomb_1", {0.15f, 0.15f, 0.17f, 1.0f}, {0.5f, 0.5f, 0.55f, 1}, 0);
       }},
      {"bomb_2",
       [] {
         return bomb("bomb_2", {0.85f, 0.4f, 0.1f, 1.0f}, {0.2f, 0.2f, 0.2f, 1}, 5);
       }},
      {"bomb_3",
       [] {
         return bomb("bomb_3", {0.35f, 0.1f, 0.45f, 1.0f}, {0.9f, 0.8f, 0.2f, 1}, 0);
       }},
      {"atomic_bomb", atomic_bomb},
      {"fireball", fireball},
      {"smoke_puff", smoke_puff},
      {"blast_mark", blast_mark},
      {"mushroom", mushroom},
  };
  return painters.get(name);
}

}  // namespace content
