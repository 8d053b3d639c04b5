/*
 * Paints the level mode's pictures in code from circles, polygons, lines and rectangles, so none
 * of them needs an image file. Each painter makes a texture of fixed pixel size, lays shapes over
 * one another from back to front and hands it to art::finish. Coordinates are pixels with y
 * growing downward, so a small y is near the top of the picture. The painters are reached by name
 * through the one registry in level_texture, which scene code also uses for a course's scenery
 * name.
 */
#include "content/level_art.h"

#include <cmath>
#include <vector>

#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.1f, 0.1f, 0.13f, 1.0f};

// The disc is translucent so the course shows through the control. Radius 63 about the centre of a
// 128 pixel square leaves a one pixel margin, so the rim isn't cut off.
engine::Texture joy_base() {
  auto t = art::make_texture("joy_base", 128, 128);
  art::fill_circle(*t, {64, 64}, 63, {0.1f, 0.1f, 0.14f, 0.45f});
  art::outline_circle(*t, {64, 64}, 63, 4, {1, 1, 1, 0.55f});
  // Four small ticks show the directions.
  const Color tick{1, 1, 1, 0.5f};
  // Each tick points outward: the top one has its tip at y 8 and its base at y 20.
  art::fill_polygon(*t, {{64, 8}, {72, 20}, {56, 20}}, tick);
  art::fill_polygon(*t, {{64, 120}, {56, 108}, {72, 108}}, tick);
  art::fill_polygon(*t, {{8, 64}, {20, 56}, {20, 72}}, tick);
  art::fill_polygon(*t, {{120, 64}, {108, 72}, {108, 56}}, tick);
  return art::finish(t);
}

engine::Texture joy_knob() {
  auto t = art::make_texture("joy_knob", 64, 64);
  art::fill_circle(*t, {32, 32}, 31, {0.92f, 0.92f, 0.96f, 0.9f});
  art::outline_circle(*t, {32, 32}, 31, 3, {0.3f, 0.3f, 0.38f, 1.0f});
  // The highlight sits up and left of the centre, which makes the knob look domed.
  art::fill_circle(*t, {24, 22}, 8, {1, 1, 1, 0.6f});
  return art::finish(t);
}

// Shared backing of the coloured buttons. It returns the texture unfinished, because the caller
// still has to draw its symbol on top and then call art::finish itself.
std::shared_ptr<engine::TextureData> round_button(const std::string& name, Color c) {
  auto t = art::make_texture(name, 96, 96);
  art::fill_circle(*t, {48, 48}, 47, {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.0f});
  // The face is smaller and two pixels higher than the dark disc, leaving a rim of 3 pixels above
  // and 7 below, like a raised button. Symbols centre on y 46 or close to it, not 48.
  art::fill_circle(*t, {48, 46}, 42, c);
  return t;
}

engine::Texture btn_attack() {
  auto t = round_button("btn_attack", {0.85f, 0.3f, 0.26f, 1.0f});
  // A crosshair.
  art::outline_circle(*t, {48, 46}, 22, 5, kWhite);
  // Each hair crosses the ring: this one runs from y 14 to 34, and the ring's top is at y 24.
  art::line(*t, {48, 14}, {48, 34}, 5, kWhite);
  art::line(*t, {48, 58}, {48, 78}, 5, kWhite);
  art::line(*t, {16, 46}, {36, 46}, 5, kWhite);
  art::line(*t, {60, 46}, {80, 46}, 5, kWhite);
  return art::finish(t);
}

engine::Texture btn_jump() {
  auto t = round_button("btn_jump", {0.28f, 0.6f, 0.85f, 1.0f});
  art::fill_polygon(*t, {{48, 16}, {74, 46}, {58, 46}, {58, 74}, {38, 74}, {38, 46}, {22, 46}},
                    kWhite);
  return art::finish(t);
}

engine::Texture btn_swap() {
  auto t = round_button("btn_swap", {0.9f, 0.66f, 0.2f, 1.0f});
  // The shaft stops at x 66, inside the head that starts at x 62, so no gap shows between them.
  art::line(*t, {24, 36}, {66, 36}, 6, kWhite);
  art::fill_polygon(*t, {{76, 36}, {62, 24}, {62, 48}}, kWhite);
  art::line(*t, {30, 58}, {72, 58}, 6, kWhite);
  art::fill_polygon(*t, {{20, 58}, {34, 46}, {34, 70}}, kWhite);
  return art::finish(t);
}

engine::Texture btn_pause() {
  auto t = art::make_texture("btn_pause", 64, 64);
  art::fill_rounded_rect(*t, 0, 0, 64, 64, 10, {0.13f, 0.13f, 0.17f, 0.8f});
  art::fill_rounded_rect(*t, 18, 14, 10, 36, 3, kWhite);
  art::fill_rounded_rect(*t, 36, 14, 10, 36, 3, kWhite);
  return art::finish(t);
}

engine::Texture finish_flag() {
  // Pole on the left edge, a chequered cloth at the top.
  auto t = art::make_texture("finish_flag", 64, 128);
  art::fill_rect(*t, 4, 0, 6, 128, {0.85f, 0.85f, 0.88f, 1.0f});
  // Six cells of 9 pixels from x 10 end at 64, exactly the texture's width; a larger cell or
  // another column would run off the picture.
  const float cell = 9.0f;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 6; ++col)
      art::fill_rect(*t, 10 + cell * static_cast<float>(col), 4 + cell * static_cast<float>(row),
                     cell, cell, (row + col) % 2 ? kInk : kWhite);
  art::outline_rect(*t, 10, 4, cell * 6, cell * 4, 1.5f, kInk);
  return art::finish(t);
}

engine::Texture hills() {
  auto t = art::make_texture("hills", 256, 64);
  std::vector<Vec2> far{{0, 64}}, near{{0, 64}};
  // 33 points, 8 pixels apart, run from x 0 to 256. Both outlines start and end at the bottom
  // corners, so each closes into a solid hill.
  for (int i = 0; i <= 32; ++i) {
    const float x = static_cast<float>(i) * 8.0f;
    far.push_back({x, 30.0f - 14.0f * std::sin(x * 0.035f) - 6.0f * std::sin(x * 0.11f)});
    near.push_back({x, 46.0f - 10.0f * std::sin(x * 0.05f + 1.3f)});
  }
  far.push_back({256, 64});
  near.push_back({256, 64});
  // The far ridge goes first and is fainter, so the near one covers it and the two still read as
  // separate layers under a single tint.
  art::fill_polygon(*t, far, {1, 1, 1, 0.55f});
  art::fill_polygon(*t, near, {1, 1, 1, 0.85f});
  return art::finish(t);
}

engine::Texture cloud() {
  auto t = art::make_texture("cloud", 128, 64);
  const Color c{1, 1, 1, 0.85f};
  art::fill_circle(*t, {40, 40}, 22, c);
  art::fill_circle(*t, {66, 30}, 26, c);
  art::fill_circle(*t, {92, 40}, 20, c);
  art::fill_rounded_rect(*t, 20, 40, 90, 22, 11, c);
  return art::finish(t);
}

engine::Texture bar() {
  // Hazard stripes on a steel bar.
  auto t = art::make_texture("bar", 128, 16, {0.45f, 0.47f, 0.52f, 1.0f});
  for (int i = -1; i < 9; ++i) {
    const float x = static_cast<float>(i) * 16.0f;
    // Each stripe is 8 pixels wide and leans 8 to the right; with a step of 16, steel and yellow
    // take equal shares.
    art::fill_polygon(*t, {{x, 16}, {x + 8, 0}, {x + 16, 0}, {x + 8, 16}},
                      {0.95f, 0.75f, 0.15f, 1.0f});
  }
  art::outline_rect(*t, 0, 0, 128, 16, 2, kInk);
  return art::finish(t);
}

// Scenery of each level, drawn white-ish so the level tints it: a tree for the meadow, rocks
// for the quarry, a cactus for the desert, towers for the dusk city, battlements for the fort.
engine::Texture tree() {
  auto t = art::make_texture("tree", 64, 128);
  art::fill_rect(*t, 28, 70, 8, 58, {0.75f, 0.7f, 0.65f, 1.0f});
  // The crown reaches down to y 72 and the trunk starts at y 70, so they join.
  art::fill_circle(*t, {32, 46}, 26, {1, 1, 1, 1});
  art::fill_circle(*t, {20, 60}, 16, {0.9f, 0.9f, 0.9f, 1});
  art::fill_circle(*t, {44, 60}, 16, {0.9f, 0.9f, 0.9f, 1});
  return art::finish(t);
}

engine::Texture rock() {
  auto t = art::make_texture("rock", 96, 64);
  art::fill_polygon(*t, {{0, 64}, {10, 30}, {34, 10}, {60, 16}, {84, 34}, {96, 64}}, kWhite);
  art::fill_polygon(*t, {{34, 10}, {60, 16}, {50, 34}, {30, 30}}, {1, 1, 1, 0.7f});
  return art::finish(t);
}

engine::Texture cactus() {
  auto t = art::make_texture("cactus", 64, 128);
  art::fill_rounded_rect(*t, 24, 10, 16, 118, 8, kWhite);
  art::fill_rounded_rect(*t, 6, 44, 12, 40, 6, kWhite);
  // Joins the left arm to the trunk: it ends at x 28, past the trunk's side at x 24.
  art::fill_rect(*t, 6, 74, 22, 10, kWhite);
  art::fill_rounded_rect(*t, 46, 30, 12, 36, 6, kWhite);
  art::fill_rect(*t, 36, 58, 22, 10, kWhite);
  return art::finish(t);
}

engine::Texture tower() {
  auto t = art::make_texture("tower", 64, 160);
  art::fill_rect(*t, 8, 20, 48, 140, kWhite);
  art::fill_rect(*t, 20, 0, 24, 24, kWhite);
  // Lit windows.
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 3; ++col)
      art::fill_rect(
          *t, 14.0f + col * 14.0f, 30.0f + row * 16.0f, 8, 8,
          (row + col) % 3 == 0 ? Color{1.0f, 0.9f, 0.5f, 1} : Color{0.4f, 0.4f, 0.5f, 1});
  return art::finish(t);
}

engine::Texture battlement() {
  auto t = art::make_texture("battlement", 128, 96);
  art::fill_rect(*t, 0, 24, 128, 72, kWhite);
  // The teeth are 20 wide with gaps of 12, and reach 2 pixels into the wall below so no seam
  // shows.
  for (int i = 0; i < 4; ++i) art::fill_rect(*t, 4.0f + i * 32.0f, 0, 20, 26, kWhite);
  art::fill_rounded_rect(*t, 52, 50, 24, 46, 12, {0.3f, 0.3f, 0.35f, 1});
  return art::finish(t);
}

}  // namespace

// The registry is built once, on the first call, and shared by all later ones. A new painter needs
// an entry here, since nothing outside can reach it otherwise; keep its key equal to the name it
// gives make_texture.
engine::Texture level_texture(const std::string& name) {
  static const engine::TextureRegistry painters{
      {"joy_base", joy_base},
      {"joy_knob", joy_knob},
      {"btn_attack", btn_attack},
      {"btn_jump", btn_jump},
      {"btn_swap", btn_swap},
      {"btn_pause", btn_pause},
      {"finish_flag", finish_flag},
      {"hills", hills},
      {"cloud", cloud},
      {"bar", bar},
      {"tree", tree},
      {"rock", rock},
      {"cactus", cactus},
      {"tower", tower},
      {"battlement", battlement},
  };
  return painters.get(name);
}

}  // namespace content
