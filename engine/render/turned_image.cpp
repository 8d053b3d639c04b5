#include "engine/render/turned_image.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool turned_place(const Vec2 q[4], TurnedPlace& out) {
  const Vec2 across = q[1] - q[0], down = q[3] - q[0];
  const float w = across.length(), h = down.length();
  if (!(w >= 0.5f && h >= 0.5f) || std::fabs(dot(across, down)) > 1e-3f * w * h) return false;
  // Screen y grows downwards, so atan2 gives the clockwise angle.
  float turns = std::atan2(across.y, across.x) / (2.0f * kPi);
  int step = static_cast<int>(std::lround(turns * kTurnSteps)) % kTurnSteps;
  if (step < 0) step += kTurnSteps;
  out.width = static_cast<int>(std::lround(w));
  out.height = static_cast<int>(std::lround(h));
  out.step = step;
  out.mirrored = across.x * down.y - across.y * down.x < 0.0f;
  return out.width > 0 && out.height > 0;
}

void make_turned_image(const TextureData& src, const TurnedPlace& place, TurnedImage& out) {
  const float a = 2.0f * kPi * static_cast<float>(place.step) / kTurnSteps;
  const float c = std::cos(a), s = std::sin(a);
  const float w = static_cast<float>(place.width), h = static_cast<float>(place.height);
  // Unit vectors of the sprite's top edge and of its left edge going down, on screen.
  const Vec2 ax{c, s};
  const Vec2 dn = place.mirrored ? Vec2{s, -c} : Vec2{-s, c};
  const float bw = std::fabs(w * c) + std::fabs(h * s), bh = std::fabs(w * s) + std::fabs(h * c);
  out.width = std::max(1, static_cast<int>(std::ceil(bw - 1e-3f)));
  out.height = std::max(1, static_cast<int>(std::ceil(bh - 1e-3f)));
  out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0u);
  const bool usable =
      src.width > 0 && src.height > 0 &&
      src.rgba.size() == static_cast<std::size_t>(src.width) * static_cast<std::size_t>(src.height);
  if (!usable) return;
  const float cx = static_cast<float>(out.width) * 0.5f, cy = static_cast<float>(out.height) * 0.5f;
  const float tw = static_cast<float>(src.width), th = static_cast<float>(src.height);
  // Shrunk textures are averaged over each pixel's footprint (k x k samples), so that thin
  // outlines stay visible at every position instead of coming and going with the rounding.
  const int k = std::clamp(static_cast<int>(std::ceil(std::max(tw / w, th / h) - 1e-3f)), 1, 4);
  const float inv_k = 1.0f / static_cast<float>(k);
  auto texel = [&](float u, float v) {
    const int tx = std::clamp(static_cast<int>(u * tw), 0, src.width - 1);
    const int ty = std::clamp(static_cast<int>(v * th), 0, src.height - 1);
    return src.rgba[static_cast<std::size_t>(ty) * src.width + tx];
  };
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const float px = static_cast<float>(x) + 0.5f - cx, py = static_cast<float>(y) + 0.5f - cy;
      // Sprite coordinates from its top left corner, in [0, 1) inside it.
      const float u = (px * ax.x + py * ax.y) / w + 0.5f;
      const float v = (px * dn.x + py * dn.y) / h + 0.5f;
      if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) continue;
      std::uint32_t& dst = out.rgba[static_cast<std::size_t>(y) * out.width + x];
      if (k == 1) {
        dst = texel(u, v);
        continue;
      }
      // Premultiplied sums, so that clear texels add no colour.
      float r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
          const float sx = px + (static_cast<float>(i) + 0.5f) * inv_k - 0.5f;
          const float sy = py + (static_cast<float>(j) + 0.5f) * inv_k - 0.5f;
          const std::uint32_t t =
              texel((sx * ax.x + sy * ax.y) / w + 0.5f, (sx * dn.x + sy * dn.y) / h + 0.5f);
          const float ta = static_cast<float>(t & 0xffu);
          r += static_cast<float>(t >> 24) * ta;
          g += static_cast<float>((t >> 16) & 0xffu) * ta;
          b += static_cast<float>((t >> 8) & 0xffu) * ta;
          a += ta;
        }
      if (a <= 0.0f) continue;
      auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0l, 255l));
      };
      dst = (channel(r / a) << 24) | (channel(g / a) << 16) | (channel(b / a) << 8) |
            channel(a * inv_k * inv_k);
    }
  }
}

}  // namespace engine
