/*
 * Draws the interface icons in code and hands them out by name. A table maps each name to a
 * painting function, a registry wraps each function so that it fills a square texture, and the two
 * public functions fetch an icon as it is or mirrored left to right. Table and registry are built
 * once, on first use, so a new icon needs only a table entry. Coordinates are pixels with y
 * growing downwards, and later shapes cover earlier ones.
 */
#include "content/ui_icons.h"

#include <cmath>
#include <functional>
#include <map>

#include "content/sandbox_art.h"
#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

// The painters use fixed coordinates meant for a 96 pixel square, so changing this value alone
// would not scale the drawings.
constexpr int kSize = 96;
const Color kInk{0.96f, 0.96f, 0.96f, 1.0f};
const Color kEdge{0.1f, 0.1f, 0.12f, 1.0f};
const Color kRed{0.95f, 0.32f, 0.3f, 1.0f};
const Color kGold{1.0f, 0.8f, 0.25f, 1.0f};

using Painter = std::function<void(engine::TextureData&)>;

// A side view of a ragdoll facing +x, in a 96 box: shirt, trousers, skin and a scale.
void figure(engine::TextureData& t, Color shirt, Color trousers, float s, bool feet) {
  const Color skin{0.96f, 0.78f, 0.62f, 1};
  // Scales a point about (48, 92), near the bottom centre, so a smaller figure keeps its feet on
  // the same ground line. At s = 0.72 the head centre (48, 18) moves to y = 92 - 74 * 0.72, about
  // 38.7. It converts points only; widths and radii have to be multiplied by s separately.
  auto P = [s](float x, float y) { return Vec2{48.0f + (x - 48.0f) * s, 92.0f - (92.0f - y) * s}; };
  const float w = 9.0f * s;
  // back limbs, darker
  art::line(t, P(46, 40), P(40, 58), w, {shirt.r * 0.8f, shirt.g * 0.8f, shirt.b * 0.8f, 1});
  art::line(t, P(46, 62), P(42, 86), w,
            {trousers.r * 0.8f, trousers.g * 0.8f, trousers.b * 0.8f, 1});
  // Shirt and trousers go over the tops of the back limbs, which is why those are drawn first.
  art::fill_rounded_rect(t, P(37, 30).x, P(37, 30).y, 22 * s, 36 * s, 6 * s, shirt);
  art::fill_rounded_rect(t, P(38, 56).x, P(38, 56).y, 20 * s, 12 * s, 4 * s, trousers);
  art::line(t, P(52, 64), P(56, 86), w, trousers);
  if (feet) {
    art::line(t, P(56, 87), P(64, 87), w * 0.8f, {0.35f, 0.22f, 0.12f, 1});
    art::line(t, P(42, 87), P(50, 87), w * 0.8f, {0.27f, 0.17f, 0.09f, 1});
  }
  // The near arm comes after the shirt so that it lies across the body.
  art::line(t, P(50, 36), P(62, 54), w, shirt);
  art::fill_circle(t, P(66, 55), 4.5f * s, skin);
  art::fill_circle(t, P(48, 18), 12 * s, skin);
  art::outline_circle(t, P(48, 18), 12 * s, 2, kEdge);
  art::fill_circle(t, P(54, 16), 2.2f * s, kEdge);  // the eye looks along +x
}

// The shaft starts at x = 26, inside the head, which spans 12 to 32, so no gap shows between them.
void arrow_left(engine::TextureData& t, float y, Color c) {
  art::line(t, {26, y}, {72, y}, 9, c);
  art::fill_polygon(t, {{12, y}, {32, y - 16}, {32, y + 16}}, c);
}

void lock(engine::TextureData& t) {
  art::outline_circle(t, {48, 38}, 20, 8, {0.85f, 0.85f, 0.88f, 1});
  // Cuts the ring open by writing transparent pixels over y 30 to 50. This must come before the
  // legs and body, which would be erased too. What remains of the ring below y = 50 is hidden by
  // the body, which starts there.
  art::fill_rect(t, 20, 30, 56, 20, {0, 0, 0, 0});
  art::line(t, {32, 42}, {32, 56}, 8, {0.85f, 0.85f, 0.88f, 1});
  art::line(t, {64, 42}, {64, 56}, 8, {0.85f, 0.85f, 0.88f, 1});
  art::fill_rounded_rect(t, 22, 50, 52, 38, 8, kGold);
  art::outline_rounded_rect(t, 22, 50, 52, 38, 8, 3, {0.55f, 0.4f, 0.1f, 1});
  art::fill_circle(t, {48, 66}, 6, {0.4f, 0.28f, 0.06f, 1});
  art::line(t, {48, 68}, {48, 78}, 5, {0.4f, 0.28f, 0.06f, 1});
}

// The keys are also the names of the finished textures. The map is static, so the returned
// reference stays valid after the call.
const std::map<std::string, Painter>& painters() {
  static const std::map<std::string, Painter> p = {
      {"icon_human",
       [](auto& t) {
         figure(t, {0.25f, 0.45f, 0.8f, 1}, {0.25f, 0.25f, 0.32f, 1}, 1.0f, true);
       }},
      {"icon_footless",
       [](auto& t) {
         figure(t, {0.3f, 0.62f, 0.36f, 1}, {0.3f, 0.26f, 0.2f, 1}, 1.0f, false);
       }},
      {"icon_heavy",
       [](auto& t) {
         // Same shape and scale as icon_human; only the colours tell the two apart.
         figure(t, {0.72f, 0.24f, 0.2f, 1}, {0.2f, 0.2f, 0.24f, 1}, 1.0f, true);
       }},
      {"icon_small",
       [](auto& t) {
         figure(t, {0.85f, 0.6f, 0.15f, 1}, {0.22f, 0.3f, 0.5f, 1}, 0.72f, true);
       }},
      {"icon_lock", lock},
      {"tab_livings",
       [](auto& t) {
         figure(t, {0.95f, 0.95f, 0.95f, 1}, {0.75f, 0.75f, 0.8f, 1}, 1.0f, true);
       }},
      {"tab_misc",
       [](auto& t) {
         art::fill_rounded_rect(t, 14, 34, 48, 48, 4, {0.75f, 0.54f, 0.3f, 1});
         art::outline_rect(t, 14, 34, 48, 48, 4, {0.48f, 0.29f, 0.12f, 1});
         art::line(t, {18, 38}, {58, 78}, 4, {0.48f, 0.29f, 0.12f, 1});
         art::fill_circle(t, {66, 30}, 18, {0.85f, 0.23f, 0.23f, 1});
         art::fill_rect(t, 48, 27, 36, 6, {0.95f, 0.95f, 0.95f, 1});
       }},
      {"btn_open",
       [](auto& t) {
         art::line(t, {36, 20}, {62, 48}, 11, kInk);
         art::line(t, {62, 48}, {36, 76}, 11, kInk);
       }},
      {"btn_close",
       [](auto& t) {
         art::line(t, {60, 20}, {34, 48}, 11, kInk);
         art::line(t, {34, 48}, {60, 76}, 11, kInk);
       }},
      {"btn_flip",
       [](auto& t) {
         art::line(t, {48, 12}, {48, 84}, 4, {0.7f, 0.7f, 0.75f, 1});
         art::fill_polygon(t, {{40, 48}, {14, 28}, {14, 68}}, kInk);
         art::outline_polygon(t, {{56, 48}, {82, 28}, {82, 68}}, 5, kInk);
       }},
      {"btn_return",
       [](auto& t) {
         art::outline_circle(t, {50, 52}, 28, 9, kInk);
         // Clears the lower left part of the ring, leaving an open arc. The arrowhead is drawn
         // afterwards at the cut, pointing down, or it would be partly erased.
         art::fill_rect(t, 10, 54, 40, 40, {0, 0, 0, 0});
         art::fill_polygon(t, {{8, 50}, {44, 50}, {26, 74}}, kInk);
       }},
      {"btn_pause",
       [](auto& t) {
         art::fill_rounded_rect(t, 26, 20, 16, 56, 3, kInk);
         art::fill_rounded_rect(t, 54, 20, 16, 56, 3, kInk);
       }},
      {"btn_play",
       [](auto& t) {
         art::fill_polygon(t, {{28, 18}, {78, 48}, {28, 78}}, kInk);
       }},
      {"btn_slow",
       [](auto& t) {
         // A snail: shell spiral and body.
         art::fill_rounded_rect(t, 12, 62, 74, 16, 8, {0.8f, 0.86f, 0.6f, 1});
         art::fill_circle(t, {44, 50}, 24, {0.85f, 0.55f, 0.25f, 1});
         art::outline_circle(t, {44, 50}, 24, 3, kEdge);
         // A smaller ring and a dot inside the shell's outline suggest the spiral.
         art::outline_circle(t, {44, 50}, 13, 3, kEdge);
         art::fill_circle(t, {44, 50}, 4, kEdge);
         art::line(t, {78, 64}, {84, 42}, 3, {0.8f, 0.86f, 0.6f, 1});
         art::fill_circle(t, {84, 40}, 4, kEdge);
       }},
      {"btn_pan",
       [](auto& t) {
         // An open hand, palm on: four fingers, a thumb, and arrows either side.
         for (int i = 0; i < 4; ++i) {
           const float x = 30.0f + 10.0f * static_cast<float>(i);
           // The two outer fingers start 8 pixels lower than the middle ones. Fingers are 9 wide
           // at steps of 10, which leaves a one pixel gap, and their lower ends at 66 and 58
           // disappear into the palm, which covers 44 to 78.
           const float top = i == 0 || i == 3 ? 26.0f : 18.0f;
           art::fill_rounded_rect(t, x, top, 9, 40, 4.5f, kInk);
         }
         art::fill_rounded_rect(t, 29, 44, 40, 34, 10, kInk);
         art::line(t, {30, 66}, {18, 50}, 9, kInk);
         art::fill_polygon(t, {{4, 48}, {14, 40}, {14, 56}}, kGold);
         art::fill_polygon(t, {{92, 48}, {82, 40}, {82, 56}}, kGold);
       }},
      {"btn_clear_livings",
       [](auto& t) {
         figure(t, {0.85f, 0.85f, 0.88f, 1}, {0.6f, 0.6f, 0.66f, 1}, 0.9f, true);
         // The red cross goes on last so that the figure cannot cover it.
         art::line(t, {18, 18}, {78, 78}, 9, kRed);
         art::line(t, {78, 18}, {18, 78}, 9, kRed);
       }},
      {"btn_clear_all",
       [](auto& t) {
         // A bin.
         art::fill_rounded_rect(t, 16, 18, 64, 10, 3, kRed);
         art::fill_rect(t, 38, 10, 20, 10, kRed);
         art::fill_polygon(t, {{22, 32}, {74, 32}, {68, 86}, {28, 86}}, kRed);
         for (float x : {36.0f, 48.0f, 60.0f})
           art::line(t, {x, 40}, {x, 78}, 4, {0.55f, 0.12f, 0.12f, 1});
       }},
      {"btn_menu",
       [](auto& t) {
         for (float y : {26.0f, 48.0f, 70.0f}) art::line(t, {20, y}, {76, y}, 10, kInk);
       }},
      {"btn_exit",
       [](auto& t) {
         art::outline_rect(t, 46, 14, 36, 68, 6, kInk);
         // Drawn after the door frame, so the shaft passes over its left side on the way out.
         arrow_left(t, 48, kInk);
       }},
      {"btn_resume",
       [](auto& t) {
         art::fill_polygon(t, {{30, 18}, {78, 48}, {30, 78}}, kInk);
       }},
      {"icon_crate",
       [](auto& t) {
         art::fill_rect(t, 14, 14, 68, 68, {0.75f, 0.54f, 0.3f, 1});
         const Color dark{0.48f, 0.29f, 0.12f, 1.0f};
         art::line(t, {20, 20}, {76, 76}, 6, dark);
         art::line(t, {76, 20}, {20, 76}, 6, dark);
         // The frame goes on after the braces so that it covers their ends.
         art::outline_rect(t, 14, 14, 68, 68, 7, dark);
       }},
      {"icon_ball",
       [](auto& t) {
         art::fill_circle(t, {48, 48}, 34, {0.85f, 0.23f, 0.23f, 1});
         art::fill_rounded_rect(t, 14, 43, 68, 10, 4, {0.95f, 0.95f, 0.95f, 1});
         art::outline_circle(t, {48, 48}, 34, 4, {0.54f, 0.12f, 0.12f, 1});
         art::fill_circle(t, {36, 32}, 6, {1, 1, 1, 0.5f});
       }},
  };
  return p;
}

// Each icon painted into a square texture of its own name.
const engine::TextureRegistry& icons() {
  static const engine::TextureRegistry reg = [] {
    engine::TextureRegistry r;
    // The callback copies the name and the painter, so it does not depend on the loop's variables
    // when the registry runs it.
    for (const auto& [name, paint] : painters())
      r.add(name, [name = name, paint = paint] {
        auto t = art::make_texture(name, kSize, kSize);
        // Painting has to happen between make_texture, which gives the writable pixels, and
        // finish, which turns them into the texture returned.
        paint(*t);
        return art::finish(t);
      });
    return r;
  }();
  return reg;
}

// The icon `name` drawn again facing the other way, as `flipped`.
engine::Texture paint_mirrored(const std::string& name, const std::string& flipped) {
  engine::Texture src = icons().get(name);
  // A source without pixel data gives an empty texture, so the code below can read the pixels
  // without further checks.
  if (!src.data()) return {};
  // d refers to pixels reached through src, so src has to stay in scope until the copy is done.
  const engine::TextureData& d = *src.data();
  auto t = art::make_texture(flipped, d.width, d.height);
  // Rows keep their place and columns are reversed: at width 96, x = 0 takes column 95 and x = 95
  // takes column 0. Writing to a separate texture keeps source pixels from being overwritten
  // before they are read.
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x)
      t->rgba[static_cast<std::size_t>(y * d.width + x)] =
          d.rgba[static_cast<std::size_t>(y * d.width + (d.width - 1 - x))];
  return art::finish(t);
}

}  // namespace

engine::Texture ui_icon(const std::string& name) {
  return icons().get(name);
}

// The suffix gives the flipped picture its own name, such as "btn_open_mirrored", so it does not
// clash with the original. The painting lambda captures name and flipped by reference and is
// therefore valid only during this call.
engine::Texture mirrored_icon(const std::string& name) {
  const std::string flipped = name + "_mirrored";
  return engine::painted(flipped, [&] { return paint_mirrored(name, flipped); });
}

}  // namespace content
