/*
 * Paints the textures of breakables and clothing in code, cuts pieces out of them and composes
 * icons. breakable_texture finds a painter by name in a table, and the painters draw shapes from
 * back to front on a pixel buffer before finishing it. cut_piece copies the part of a finished
 * texture inside an outline and tints a crack along its edge. compose_icon scales layered textures
 * into one small square. Both hand their painting work to engine::painted under the name given.
 * Texture coordinates are pixels with y running down, whereas icon layers are placed in scene
 * units with y up.
 */
#include "content/breakable_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

const Color kGlassGreen{0.22f, 0.55f, 0.32f, 0.86f};
const Color kGlassLight{0.75f, 0.95f, 0.8f, 0.7f};
const Color kPane{0.72f, 0.88f, 0.97f, 0.45f};
const Color kWood{0.66f, 0.45f, 0.24f, 1.0f};
const Color kWoodDark{0.42f, 0.26f, 0.11f, 1.0f};
const Color kShade{0.0f, 0.0f, 0.0f, 0.22f};
const Color kShine{1.0f, 1.0f, 1.0f, 0.35f};

// Scales the colour and leaves alpha alone. A factor above 1 lightens: 0.42 times 1.25 is 0.525.
// Nothing is clamped here, so keep the products within 1.
Color darker(Color c, float k = 0.7f) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// ---- breakables ------------------------------------------------------------------------

engine::Texture bottle() {
  // The glass parts overlap so that no gap shows: the neck ends at y 32 where the shoulder has
  // begun at 30, and the shoulder ends at 52 where the body has begun at 48.
  auto t = art::make_texture("bottle", 40, 128);
  art::fill_rounded_rect(*t, 4, 48, 32, 78, 8, kGlassGreen);
  art::fill_polygon(*t, {{8, 52}, {14, 30}, {26, 30}, {32, 52}}, kGlassGreen);
  art::fill_rect(*t, 14, 6, 12, 26, kGlassGreen);
  art::fill_rounded_rect(*t, 12, 2, 16, 8, 2, {0.55f, 0.38f, 0.2f, 1.0f});
  art::fill_rect(*t, 6, 70, 28, 30, {0.93f, 0.88f, 0.72f, 0.95f});
  art::fill_circle(*t, {20, 85}, 7, {0.75f, 0.2f, 0.18f, 1.0f});
  art::line(*t, {10, 56}, {10, 118}, 3, kGlassLight);
  art::line(*t, {17, 10}, {17, 28}, 2, kGlassLight);
  return art::finish(t);
}

engine::Texture wood_crate() {
  auto t = art::make_texture("wood_crate", 128, 96, kWood);
  // The seams fall at y 12, 36, 60 and 84, the outer two along the inner edges of the frame
  // boards.
  for (int i = 0; i < 4; ++i)
    art::line(*t, {4, 24.0f * static_cast<float>(i) + 12},
              {124, 24.0f * static_cast<float>(i) + 12}, 1.5f, kWoodDark);
  // Drawn after the seams, which run from x 4 to 124, so that the 12-pixel boards cover their
  // ends.
  art::fill_rect(*t, 0, 0, 128, 12, kWoodDark);
  art::fill_rect(*t, 0, 84, 128, 12, kWoodDark);
  art::fill_rect(*t, 0, 0, 12, 96, kWoodDark);
  art::fill_rect(*t, 116, 0, 12, 96, kWoodDark);
  art::line(*t, {12, 84}, {116, 12}, 8, darker(kWood, 0.8f));
  for (Vec2 p : {Vec2{6, 6}, Vec2{122, 6}, Vec2{6, 90}, Vec2{122, 90}})
    art::fill_circle(*t, p, 2.5f, {0.75f, 0.75f, 0.78f, 1.0f});
  return art::finish(t);
}

engine::Texture tv() {
  auto t = art::make_texture("tv", 160, 128);
  // The aerials reach down to y 20 and the cabinet, painted next, starts at 18, so their feet are
  // hidden behind it.
  art::fill_polygon(*t, {{60, 20}, {40, 0}, {44, 0}, {64, 20}}, {0.2f, 0.2f, 0.22f, 1});
  art::fill_polygon(*t, {{96, 20}, {124, 0}, {128, 0}, {100, 20}}, {0.2f, 0.2f, 0.22f, 1});
  art::fill_rounded_rect(*t, 0, 18, 160, 100, 12, {0.35f, 0.24f, 0.16f, 1.0f});
  art::fill_rounded_rect(*t, 10, 28, 112, 80, 14, {0.12f, 0.14f, 0.16f, 1.0f});
  art::fill_rounded_rect(*t, 16, 34, 100, 68, 12, {0.28f, 0.42f, 0.46f, 1.0f});
  art::line(*t, {26, 44}, {48, 40}, 4, kShine);
  art::fill_circle(*t, {141, 46}, 7, {0.78f, 0.7f, 0.55f, 1.0f});
  art::fill_circle(*t, {141, 70}, 7, {0.78f, 0.7f, 0.55f, 1.0f});
  // Five slots, at y 86, 91, 96, 101 and 106.
  for (int y = 86; y < 108; y += 5) art::fill_rect(*t, 132, static_cast<float>(y), 18, 2, kShade);
  art::fill_rect(*t, 18, 118, 22, 10, {0.2f, 0.2f, 0.22f, 1});
  art::fill_rect(*t, 120, 118, 22, 10, {0.2f, 0.2f, 0.22f, 1});
  return art::finish(t);
}

// Paints the frame first and then writes the glass pixels directly, which replaces the opaque
// paint instead of tinting it. The glass covers x 7 to 88 and y 7 to 152, leaving a border of 7.
// The 96 in the pixel index is the row width and must follow the texture's width.
engine::Texture glass_pane() {
  auto t = art::make_texture("glass_pane", 96, 160);
  art::fill_rect(*t, 0, 0, 96, 160, {0.9f, 0.9f, 0.88f, 1.0f});
  art::fill_rect(*t, 7, 7, 82, 146, {0, 0, 0, 0});
  // The frame above is opaque; the glass inside it is cleared first, then tinted.
  for (int y = 7; y < 153; ++y)
    for (int x = 7; x < 89; ++x) t->rgba[static_cast<std::size_t>(y * 96 + x)] = art::pack(kPane);
  art::line(*t, {20, 40}, {44, 16}, 5, kShine);
  art::line(*t, {26, 60}, {64, 22}, 3, kShine);
  art::outline_rect(*t, 0, 0, 96, 160, 3, {0.6f, 0.6f, 0.58f, 1.0f});
  return art::finish(t);
}

// ---- clothing pieces -------------------------------------------------------------------

const Color kShirt{0.95f, 0.55f, 0.16f, 1.0f};
const Color kVest{0.45f, 0.3f, 0.18f, 1.0f};
const Color kArmour{0.3f, 0.36f, 0.42f, 1.0f};
const Color kCostume{0.38f, 0.22f, 0.62f, 1.0f};
const Color kJeans{0.2f, 0.33f, 0.62f, 1.0f};
const Color kPlate{0.55f, 0.58f, 0.62f, 1.0f};
const Color kBoot{0.36f, 0.22f, 0.12f, 1.0f};

// A garment panel: a rounded body with a seam and a soft shade on its back side.
engine::Texture panel(const std::string& name, int w, int h, Color c, float radius = 5.0f) {
  auto t = art::make_texture(name, w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  art::fill_rounded_rect(*t, 0, 0, fw, fh, radius, c);
  // The left 30 percent is the back, about 19 of 64 pixels. The outline comes last so that the
  // shade does not darken it.
  art::fill_rounded_rect(*t, 0, 0, fw * 0.3f, fh, radius, kShade);
  art::outline_rounded_rect(*t, 0, 0, fw, fh, radius, 2, darker(c));
  return art::finish(t);
}

// A panel with armour plates across it.
engine::Texture plated(const std::string& name, int w, int h, Color c) {
  auto t = art::make_texture(name, w, h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  art::fill_rounded_rect(*t, 0, 0, fw, fh, 5, c);
  // Plates 9 high at steps of 12 leave gaps of 3. A height of 52 gives four, at y 4, 16, 28 and
  // 40, the last ending at 49.
  for (float y = 4; y < fh - 4; y += 12)
    art::fill_rounded_rect(*t, 4, y, fw - 8, 9, 3, darker(c, 1.25f));
  art::outline_rounded_rect(*t, 0, 0, fw, fh, 5, 2, darker(c, 0.6f));
  return art::finish(t);
}

engine::Texture helmet() {
  auto t = art::make_texture("helmet", 64, 40);
  const Color c{0.33f, 0.42f, 0.25f, 1.0f};
  // The centre lies near the bottom edge, so just the upper half shows as a dome, from y 8 down.
  // What reaches below the brim is erased at the end.
  art::fill_circle(*t, {32, 38}, 30, c);
  art::fill_rect(*t, 0, 34, 64, 6, darker(c));
  art::fill_rounded_rect(*t, 0, 30, 64, 8, 3, darker(c, 0.8f));
  art::line(*t, {14, 20}, {24, 10}, 3, kShine);
  // Nothing below the brim.
  for (int y = 38; y < 40; ++y)
    for (int x = 0; x < 64; ++x) t->rgba[static_cast<std::size_t>(y * 64 + x)] = 0;
  return art::finish(t);
}

engine::Texture cap() {
  auto t = art::make_texture("cap", 64, 32);
  const Color c{0.82f, 0.16f, 0.16f, 1.0f};
  // Centred on the bottom edge, so half of the circle shows; its top is at y 10, where the button
  // sits.
  art::fill_circle(*t, {26, 32}, 22, c);
  art::fill_rounded_rect(*t, 26, 24, 38, 8, 4, darker(c));
  art::fill_circle(*t, {26, 10}, 3, {1, 1, 1, 1});
  return art::finish(t);
}

engine::Texture beard() {
  auto t = art::make_texture("beard", 48, 40);
  const Color c{0.36f, 0.22f, 0.1f, 1.0f};
  art::fill_polygon(*t, {{0, 0}, {48, 4}, {44, 22}, {30, 38}, {14, 34}, {4, 20}}, c);
  art::fill_rounded_rect(*t, 22, 8, 22, 6, 3, {0.95f, 0.8f, 0.65f, 1.0f});
  art::line(*t, {12, 16}, {18, 30}, 2, darker(c));
  art::line(*t, {26, 20}, {30, 34}, 2, darker(c));
  return art::finish(t);
}

engine::Texture mask() {
  auto t = art::make_texture("mask", 40, 48);
  const Color c{0.95f, 0.95f, 0.92f, 1.0f};
  art::fill_rounded_rect(*t, 2, 0, 36, 48, 14, c);
  art::fill_circle(*t, {25, 16}, 5, {0.1f, 0.1f, 0.1f, 1});
  art::fill_rect(*t, 14, 30, 20, 3, {0.6f, 0.1f, 0.1f, 1.0f});
  for (float y = 36; y < 46; y += 4) art::fill_circle(*t, {24, y}, 1.5f, {0.3f, 0.3f, 0.3f, 1});
  art::outline_rounded_rect(*t, 2, 0, 36, 48, 14, 2, {0.6f, 0.6f, 0.58f, 1.0f});
  return art::finish(t);
}

engine::Texture boot() {
  auto t = art::make_texture("boot", 64, 20);
  art::fill_rounded_rect(*t, 0, 0, 64, 20, 8, kBoot);
  // The square-cornered strip also fills in the rounded lower corners, which gives the boot a flat
  // sole.
  art::fill_rect(*t, 0, 14, 64, 6, {0.15f, 0.1f, 0.06f, 1.0f});
  art::line(*t, {6, 5}, {30, 5}, 2, kShine);
  return art::finish(t);
}

// The table is built on the first call and then shared. It holds functions, so building it paints
// nothing. Clothing entries give their name twice, as the key and as the texture's name, and the
// two should stay equal.
const engine::TextureRegistry& painters() {
  static const engine::TextureRegistry p = {
      {"bottle", bottle},
      {"wood_crate", wood_crate},
      {"tv", tv},
      {"glass_pane", glass_pane},
      {"helmet", helmet},
      {"cap", cap},
      {"beard", beard},
      {"mask", mask},
      {"boot", boot},
      {"boot_shaft", [] { return panel("boot_shaft", 24, 40, kBoot, 4); }},
      {"shirt_top", [] { return panel("shirt_top", 64, 52, kShirt); }},
      {"shirt_mid", [] { return panel("shirt_mid", 62, 48, kShirt); }},
      {"shirt_low", [] { return panel("shirt_low", 60, 44, kShirt); }},
      {"shirt_sleeve", [] { return panel("shirt_sleeve", 24, 54, kShirt, 4); }},
      {"vest_top", [] { return panel("vest_top", 64, 52, kVest); }},
      {"vest_mid", [] { return panel("vest_mid", 62, 48, kVest); }},
      {"vest_low", [] { return panel("vest_low", 60, 44, kVest); }},
      {"armour_top", [] { return plated("armour_top", 66, 52, kArmour); }},
      {"armour_mid", [] { return plated("armour_mid", 64, 48, kArmour); }},
      {"armour_low", [] { return plated("armour_low", 62, 44, kArmour); }},
      {"costume_top", [] { return panel("costume_top", 64, 52, kCostume); }},
      {"costume_mid",
       [] {
         auto t = art::make_texture("costume_mid", 62, 48);
         art::fill_rounded_rect(*t, 0, 0, 62, 48, 5, kCostume);
         // A diamond around the panel's centre at {31, 24}, reaching 11 pixels sideways and 16 up
         // and down.
         art::fill_polygon(*t, {{31, 8}, {42, 24}, {31, 40}, {20, 24}}, {1.0f, 0.82f, 0.2f, 1});
         art::outline_rounded_rect(*t, 0, 0, 62, 48, 5, 2, darker(kCostume));
         return art::finish(t);
       }},
      {"costume_low",
       [] {
         auto t = art::make_texture("costume_low", 60, 44);
         art::fill_rounded_rect(*t, 0, 0, 60, 44, 5, kCostume);
         art::fill_rect(*t, 0, 4, 60, 9, {1.0f, 0.82f, 0.2f, 1});
         art::outline_rounded_rect(*t, 0, 0, 60, 44, 5, 2, darker(kCostume));
         return art::finish(t);
       }},
      {"costume_sleeve", [] { return panel("costume_sleeve", 22, 60, kCostume, 5); }},
      {"costume_cuff", [] { return panel("costume_cuff", 20, 56, kCostume, 5); }},
      {"jeans_waist", [] { return panel("jeans_waist", 60, 40, kJeans); }},
      {"jeans_leg", [] { return panel("jeans_leg", 26, 72, kJeans, 4); }},
      {"jeans_shin", [] { return panel("jeans_shin", 24, 66, kJeans, 4); }},
      {"plate_waist", [] { return plated("plate_waist", 60, 40, kPlate); }},
      {"plate_leg", [] { return plated("plate_leg", 28, 72, kPlate); }},
      {"plate_shin", [] { return plated("plate_shin", 26, 66, kPlate); }},
  };
  return p;
}

// Even-odd point-in-polygon test.
bool inside(const std::vector<Vec2>& poly, Vec2 p) {
  // Counts the edges crossed by a line going right from p; an odd count means inside. In a square
  // from 0 to 10, the point {5, 5} crosses just the edge at x 10. The strict comparison on both
  // ends counts a shared corner once and skips level edges, so the division is not by zero.
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

engine::Texture paint_piece(const engine::Texture& whole, const std::string& name,
                            const std::vector<Vec2>& outline) {
  // Without a source or with fewer than three corners there is no area to cut, so the caller gets
  // a one-pixel texture instead.
  if (!whole || outline.size() < 3) return art::finish(art::make_texture(name, 1, 1));
  float x0 = outline[0].x, y0 = outline[0].y, x1 = x0, y1 = y0;
  for (Vec2 p : outline) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // An outline from x 10.5 to 30 gives ceil(19.5) = 20 columns, read from source columns 10 to 29.
  // A flat outline still gets one pixel.
  const int w = std::max(1, static_cast<int>(std::ceil(x1 - x0)));
  const int h = std::max(1, static_cast<int>(std::ceil(y1 - y0)));
  auto t = art::make_texture(name, w, h);
  const engine::TextureData& d = *whole.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>(x0) + x, sy = static_cast<int>(y0) + y;
      // The outline may reach past the source; those pixels are left as make_texture made them.
      if (sx < 0 || sy < 0 || sx >= d.width || sy >= d.height) continue;
      // Tests the pixel's centre, hence the half, so pieces that share a cut line do not both
      // claim the pixels along it.
      if (!inside(outline, {static_cast<float>(sx) + 0.5f, static_cast<float>(sy) + 0.5f}))
        continue;
      t->rgba[static_cast<std::size_t>(y * w + x)] =
          d.rgba[static_cast<std::size_t>(sy * d.width + sx)];
    }
  // A pale crack along the cut, only where the piece has paint.
  std::vector<Vec2> local;
  local.reserve(outline.size());
  for (Vec2 p : outline) local.push_back({p.x - x0, p.y - y0});
  // Drawn on a separate buffer of the same size, so its alpha can be read per pixel and applied
  // just where the piece has paint.
  auto crack = art::make_texture(name + "_crack", w, h);
  art::outline_polygon(*crack, local, 1.5f, {1.0f, 1.0f, 0.95f, 0.55f});
  for (std::size_t i = 0; i < t->rgba.size(); ++i) {
    const Color base = art::unpack(t->rgba[i]);
    const Color c = art::unpack(crack->rgba[i]);
    if (base.a <= 0.0f || c.a <= 0.0f) continue;
    const float k = c.a;
    // Moves the colour towards the crack's by its alpha and keeps the piece's own alpha, so glass
    // stays translucent. At k 0.55, a red of 0.2 becomes 0.2 + 0.8 * 0.55 = 0.64.
    t->rgba[i] = art::pack({base.r + (c.r - base.r) * k, base.g + (c.g - base.g) * k,
                            base.b + (c.b - base.b) * k, base.a});
  }
  return art::finish(t);
}

// Fits the layers' common bounds into a square, then blends them in drawing order. The list is
// taken by value because it gets sorted here.
engine::Texture paint_icon(const std::string& name, std::vector<IconLayer> layers) {
  constexpr int kIcon = 64;
  auto t = art::make_texture(name, kIcon, kIcon);
  if (layers.empty()) return art::finish(t);
  // Starting values beyond the expected coordinates, so the first layer replaces all four. Layers
  // without a texture count towards the bounds too.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const IconLayer& l : layers) {
    x0 = std::min(x0, l.centre.x - l.size.x * 0.5f),
    x1 = std::max(x1, l.centre.x + l.size.x * 0.5f);
    y0 = std::min(y0, l.centre.y - l.size.y * 0.5f),
    y1 = std::max(y1, l.centre.y + l.size.y * 0.5f);
  }
  // The longer side fills 58 of the 64 pixels, 3 free at each end, and one scale for both axes
  // keeps the proportions. Layers spanning 2 by 1 units get scale 29 and cover 58 by 29 pixels.
  // The larger span must be above zero.
  const float scale = (kIcon - 6.0f) / std::max(x1 - x0, y1 - y0);
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // Lower orders are painted first and end up underneath. The stable sort keeps layers of equal
  // order as they were listed.
  std::stable_sort(layers.begin(), layers.end(),
                   [](const IconLayer& a, const IconLayer& b) { return a.order < b.order; });
  for (const IconLayer& l : layers) {
    if (!l.texture) continue;
    const engine::TextureData& d = *l.texture.data();
    // Icon pixels are y down, scene units y up.
    const float left = kIcon * 0.5f + (l.centre.x - l.size.x * 0.5f - cx) * scale;
    // Uses the layer's upper edge, subtracted because the axis turns over. A centred layer 1 unit
    // high at scale 29 starts at 32 - 14.5 = 17.5.
    const float top = kIcon * 0.5f - (l.centre.y + l.size.y * 0.5f - cy) * scale;
    const float w = l.size.x * scale, h = l.size.y * scale;
    // The bounds are clipped to the icon and widened to whole pixels, and the u and v test drops
    // centres outside the layer. For a top of 17.5 and a height of 29, rows 17 to 46 are visited
    // and row 46 is dropped, as its v is 1.
    for (int y = std::max(0, static_cast<int>(top));
         y < std::min(kIcon, static_cast<int>(top + h) + 1); ++y)
      for (int x = std::max(0, static_cast<int>(left));
           x < std::min(kIcon, static_cast<int>(left + w) + 1); ++x) {
        const float u = (static_cast<float>(x) + 0.5f - left) / w;
        const float v = (static_cast<float>(y) + 0.5f - top) / h;
        if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
        // Takes the nearest source pixel: u 0.5 in a texture 40 wide reads column 20. The min
        // guards against rounding up to the width.
        const int sx = std::min(d.width - 1, static_cast<int>(u * static_cast<float>(d.width)));
        const int sy = std::min(d.height - 1, static_cast<int>(v * static_cast<float>(d.height)));
        Color src = art::unpack(d.rgba[static_cast<std::size_t>(sy * d.width + sx)]);
        src = {src.r * l.tint.r, src.g * l.tint.g, src.b * l.tint.b, src.a * l.tint.a};
        if (src.a <= 0.0f) continue;
        std::uint32_t& px = t->rgba[static_cast<std::size_t>(y * kIcon + x)];
        const Color dst = art::unpack(px);
        // Blends the source over what is there, with colours not premultiplied by alpha. Two
        // alphas of 0.5 give 0.75, and the new colour then weighs 0.5 / 0.75, two thirds. Dividing
        // by a undoes the weighting.
        const float a = src.a + dst.a * (1.0f - src.a);
        auto mix = [&](float s, float dd) {
          return a > 0 ? (s * src.a + dd * dst.a * (1.0f - src.a)) / a : 0.0f;
        };
        px = art::pack({mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a});
      }
  }
  return art::finish(t);
}

}  // namespace

engine::Texture breakable_texture(const std::string& name) {
  return painters().get(name);
}

engine::Texture cut_piece(const engine::Texture& whole, const std::string& name,
                          const std::vector<Vec2>& outline) {
  // The lambda refers to the arguments instead of copying them, so it is valid just for the
  // duration of this call.
  return engine::painted(name, [&] { return paint_piece(whole, name, outline); });
}

engine::Texture compose_icon(const std::string& name, std::vector<IconLayer> layers) {
  // Moves the layers out, so the lambda can paint the icon once; a second run would find the list
  // spent.
  return engine::painted(name, [&] { return paint_icon(name, std::move(layers)); });
}

}  // namespace content
