/*
 * Paints the crate, the ball and the three basic tool buttons from simple shapes and returns them
 * by name through a lookup table. Painters work back to front, so outlines and highlights come
 * last; the tool pictures begin with a shared framed plate.
 */
#include "content/sandbox_art.h"

#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
namespace art = engine::art;

// Apart from the crate's planks, frame and the plates, shapes use literal positions on a 64 pixel
// grid, so they do not follow a change of this value.
constexpr int kSize = 64;

engine::Texture crate() {
  auto t = art::make_texture("crate", kSize, kSize, {0.75f, 0.54f, 0.3f, 1.0f});
  const Color dark{0.48f, 0.29f, 0.12f, 1.0f};
  // Darkens every second of six planks: for i of 1, 3 and 5 the strips start at about y 10.7, 32
  // and 53.3. The braces and the frame go over them.
  for (int i = 1; i < 6; i += 2)
    art::fill_rect(*t, 0, static_cast<float>(i) * kSize / 6.0f, kSize, kSize / 6.0f,
                   {0.69f, 0.49f, 0.26f, 1.0f});
  art::line(*t, {6, 6}, {58, 58}, 5, dark);
  art::line(*t, {58, 6}, {6, 58}, 5, dark);
  art::outline_rect(*t, 0, 0, kSize, kSize, 6, dark);
  return art::finish(t);
}

engine::Texture ball() {
  auto t = art::make_texture("ball", kSize, kSize);
  art::fill_circle(*t, {32, 32}, 31.5f, {0.85f, 0.23f, 0.23f, 1.0f});
  art::fill_rounded_rect(*t, 4, 27, 56, 10, 4, {0.95f, 0.95f, 0.95f, 1.0f});
  // Drawn after the white band, so the rim stays on top where the two come close.
  art::outline_circle(*t, {32, 32}, 31.5f, 3.5f, {0.54f, 0.12f, 0.12f, 1.0f});
  art::fill_circle(*t, {22, 18}, 5, {1, 1, 1, 0.5f});
  return art::finish(t);
}

std::shared_ptr<engine::TextureData> icon(const std::string& name) {
  auto t = art::make_texture(name, kSize, kSize);
  art::fill_rounded_rect(*t, 0, 0, kSize, kSize, 8, {0.13f, 0.13f, 0.17f, 1.0f});
  art::fill_rounded_rect(*t, 3, 3, kSize - 6, kSize - 6, 6, {0.23f, 0.23f, 0.29f, 1.0f});
  return t;
}

engine::Texture tool_move() {
  auto t = icon("tool_move");
  const Color c{0.95f, 0.95f, 0.95f, 1.0f};
  // The bars end at 12 and 52 while the arrowheads' bases lie at 16 and 48, so the shapes overlap
  // and the cross has no gaps.
  art::line(*t, {32, 12}, {32, 52}, 5, c);
  art::line(*t, {12, 32}, {52, 32}, 5, c);
  art::fill_polygon(*t, {{32, 6}, {40, 16}, {24, 16}}, c);
  art::fill_polygon(*t, {{32, 58}, {24, 48}, {40, 48}}, c);
  art::fill_polygon(*t, {{6, 32}, {16, 24}, {16, 40}}, c);
  art::fill_polygon(*t, {{58, 32}, {48, 40}, {48, 24}}, c);
  return art::finish(t);
}

engine::Texture tool_power() {
  auto t = icon("tool_power");
  // The outline is concave at {30, 36} and {34, 26}; the corners must stay in this order around
  // the edge to give a bolt.
  art::fill_polygon(*t, {{38, 6}, {18, 36}, {30, 36}, {24, 58}, {46, 26}, {34, 26}},
                    {1.0f, 0.82f, 0.24f, 1.0f});
  return art::finish(t);
}

engine::Texture tool_remove() {
  auto t = icon("tool_remove");
  const Color c{1.0f, 0.33f, 0.33f, 1.0f};
  art::line(*t, {16, 16}, {48, 48}, 7, c);
  art::line(*t, {48, 16}, {16, 48}, 7, c);
  return art::finish(t);
}

}  // namespace

// The table is made on the first call and kept. Its keys match the names the painters give their
// textures.
engine::Texture sandbox_texture(const std::string& name) {
  static const engine::TextureRegistry painters{
      {"crate", crate},
      {"ball", ball},
      {"tool_move", tool_move},
      {"tool_power", tool_power},
      {"tool_remove", tool_remove},
  };
  return painters.get(name);
}

}  // namespace content
