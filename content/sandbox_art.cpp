#include "content/sandbox_art.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace content {
namespace {

using Shade = std::function<std::uint32_t(float u, float v)>;  // u, v in [0, 1], v down

std::shared_ptr<engine::TextureData> draw(const std::string& name, int size, const Shade& shade) {
  auto t = std::make_shared<engine::TextureData>();
  t->name = name;
  t->width = size;
  t->height = size;
  t->rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      t->rgba[static_cast<std::size_t>(y * size + x)] =
          shade((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
  return t;
}

constexpr std::uint32_t kClear = 0x00000000u;

std::uint32_t crate(float u, float v) {
  const float edge = 0.1f;
  bool border = u < edge || u > 1 - edge || v < edge || v > 1 - edge;
  bool brace = std::fabs(u - v) < 0.06f || std::fabs(u + v - 1.0f) < 0.06f;
  if (border || brace) return 0x7a4a1eff;
  bool plank = static_cast<int>(v * 6.0f) % 2 == 0;
  return plank ? 0xc08a4cffu : 0xb07c42ffu;
}

std::uint32_t ball(float u, float v) {
  float dx = u - 0.5f, dy = v - 0.5f;
  float r = std::sqrt(dx * dx + dy * dy);
  if (r > 0.5f) return kClear;
  if (r > 0.44f) return 0x8a1f1fff;
  bool stripe = std::fabs(dy) < 0.08f;
  return stripe ? 0xf2f2f2ffu : 0xd83a3aff;
}

std::uint32_t wall(float u, float v) {
  bool mortar = std::fmod(v * 8.0f, 1.0f) < 0.08f ||
                std::fmod(u * 4.0f + (static_cast<int>(v * 8.0f) % 2) * 0.5f, 1.0f) < 0.04f;
  return mortar ? 0x5a5a60ffu : 0x8c8c96ffu;
}

std::uint32_t icon_background(float u, float v) {
  float dx = std::fabs(u - 0.5f), dy = std::fabs(v - 0.5f);
  return (dx > 0.46f || dy > 0.46f) ? 0x20202aff : 0x3a3a4aff;
}

std::uint32_t tool_move(float u, float v) {
  float dx = std::fabs(u - 0.5f), dy = std::fabs(v - 0.5f);
  bool bar = (dx < 0.06f && dy < 0.34f) || (dy < 0.06f && dx < 0.34f);
  bool head = (dy > 0.22f && dy < 0.36f && dx < 0.36f - dy) ||
              (dx > 0.22f && dx < 0.36f && dy < 0.36f - dx);
  return bar || head ? 0xf0f0f0ffu : icon_background(u, v);
}

std::uint32_t tool_power(float u, float v) {
  // A bolt: two slanted bars.
  bool upper = v > 0.15f && v < 0.55f && std::fabs((u - 0.62f) + (v - 0.15f) * 0.5f) < 0.09f;
  bool lower = v > 0.45f && v < 0.85f && std::fabs((u - 0.55f) + (v - 0.45f) * 0.5f) < 0.09f;
  bool mid = v > 0.45f && v < 0.55f && u > 0.35f && u < 0.65f;
  return upper || lower || mid ? 0xffd23cffu : icon_background(u, v);
}

std::uint32_t tool_remove(float u, float v) {
  bool cross = (std::fabs(u - v) < 0.08f || std::fabs(u + v - 1.0f) < 0.08f) &&
               std::fabs(u - 0.5f) < 0.32f && std::fabs(v - 0.5f) < 0.32f;
  return cross ? 0xff5050ffu : icon_background(u, v);
}

}  // namespace

engine::Texture sandbox_texture(const std::string& name) {
  if (engine::Texture t = engine::find_texture(name)) return t;
  Shade shade;
  if (name == "crate")
    shade = crate;
  else if (name == "ball")
    shade = ball;
  else if (name == "wall")
    shade = wall;
  else if (name == "tool_move")
    shade = tool_move;
  else if (name == "tool_power")
    shade = tool_power;
  else if (name == "tool_remove")
    shade = tool_remove;
  else
    return {};
  auto data = draw(name, 64, shade);
  engine::register_texture(data);
  return engine::Texture(data);
}

}  // namespace content
