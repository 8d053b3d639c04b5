/*
 * Draws smooth-edged shapes into RGBA pixel buffers on the CPU. Each shape hands paint a bounding
 * box in pixels and an inside test; paint counts the subsamples that pass and blend lays the
 * colour over the pixel by that share. A texture is made with a fill colour, drawn on in call
 * order, later shapes covering earlier ones, and then passed to finish, which registers it as
 * read-only data.
 */
#include "engine/render/art.h"

#include <algorithm>
#include <cmath>

namespace engine::art {

namespace {

constexpr int kSub = 4;  // subsamples per pixel side for the smoothed edges

std::uint8_t to_byte(float v) {
  // Clamping first keeps out-of-range channels from wrapping; 0.5 gives 127.5, which rounds to
  // 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void blend(std::uint32_t& dst, Color c, float coverage) {
  float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
  // Also keeps oa above zero for the divisions below.
  if (sa <= 0.0f) return;
  Color d = unpack(dst);
  // Source-over with colours not premultiplied. White at alpha 0.5 over opaque black gives oa 1
  // and channels of 0.5.
  float oa = sa + d.a * (1.0f - sa);
  Color o{(c.r * sa + d.r * d.a * (1.0f - sa)) / oa, (c.g * sa + d.g * d.a * (1.0f - sa)) / oa,
          (c.b * sa + d.b * d.a * (1.0f - sa)) / oa, oa};
  dst = pack(o);
}

// Covers every pixel of the box [x0, x1) x [y0, y1) for which `inside` holds at subsamples.
template <class F>
void paint(TextureData& t, float x0, float y0, float x1, float y1, Color c, F inside) {
  // The pixel index below relies on the buffer matching width times height; otherwise nothing is
  // drawn.
  if (t.width <= 0 || t.height <= 0 ||
      t.rgba.size() != static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height))
    return;
  // Rounded outwards so partly covered border pixels are tested, then cut to the texture, so
  // shapes may hang over its edges.
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
  int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  int ix1 = std::min(t.width, static_cast<int>(std::ceil(x1)));
  int iy1 = std::min(t.height, static_cast<int>(std::ceil(y1)));
  constexpr float step = 1.0f / kSub;
  for (int py = iy0; py < iy1; ++py)
    for (int px = ix0; px < ix1; ++px) {
      // Samples sit at 0.125, 0.375, 0.625 and 0.875 along each side; 4 hits of 16 blend with
      // coverage 0.25.
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx)
          if (inside(px + (sx + 0.5f) * step, py + (sy + 0.5f) * step)) ++hits;
      if (hits)
        blend(t.rgba[static_cast<std::size_t>(py) * t.width + px], c,
              static_cast<float>(hits) / (kSub * kSub));
    }
}

bool in_rounded(float px, float py, float x, float y, float w, float h, float r) {
  if (px < x || px > x + w || py < y || py > y + h) return false;
  // A radius of 100 on a 20 by 10 box becomes 5, which makes a pill; a negative one gives square
  // corners.
  r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f);
  // Distance beyond the inner box whose corners are the arc centres. It is 0 along the straight
  // sides, so only corner points are measured against the radius.
  float dx = std::max(std::fabs(px - (x + w * 0.5f)) - (w * 0.5f - r), 0.0f);
  float dy = std::max(std::fabs(py - (y + h * 0.5f)) - (h * 0.5f - r), 0.0f);
  return dx * dx + dy * dy <= r * r;
}

bool in_polygon(const std::vector<Vec2>& pts, float px, float py) {
  bool in = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec2 &a = pts[i], &b = pts[j];
    // Even-odd rule: each edge crossed to the right of the point flips the result. Comparing with
    // > at both ends counts a shared vertex once and skips level edges, which would divide by
    // zero.
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

float segment_distance_sq(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len = ab.length_squared();
  // When both ends coincide, u stays 0 and the distance is taken to a.
  float u = len > 0.0f ? std::clamp(dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * u)).length_squared();
}

struct Box {
  float x0, y0, x1, y1;
};

Box bounds_of(const std::vector<Vec2>& pts, float pad) {
  // Starts inside out, so an empty list leaves a box in which paint finds no pixels.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 p : pts) {
    b.x0 = std::min(b.x0, p.x - pad);
    b.y0 = std::min(b.y0, p.y - pad);
    b.x1 = std::max(b.x1, p.x + pad);
    b.y1 = std::max(b.y1, p.y + pad);
  }
  return b;
}

}  // namespace

// Red takes the highest byte and alpha the lowest: opaque red is 0xFF0000FF.
std::uint32_t pack(Color c) {
  return (static_cast<std::uint32_t>(to_byte(c.r)) << 24) |
         (static_cast<std::uint32_t>(to_byte(c.g)) << 16) |
         (static_cast<std::uint32_t>(to_byte(c.b)) << 8) | to_byte(c.a);
}

Color unpack(std::uint32_t v) {
  return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
          (v & 0xff) / 255.0f};
}

std::shared_ptr<TextureData> make_texture(const std::string& name, int width, int height,
                                          Color fill) {
  auto t = std::make_shared<TextureData>();
  t->name = name;
  // A negative size becomes 0 and gives an empty buffer, on which the drawing functions do
  // nothing.
  t->width = std::clamp(width, 0, 8192);
  t->height = std::clamp(height, 0, 8192);
  t->rgba.assign(static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height),
                 pack(fill));
  return t;
}

Texture finish(std::shared_ptr<TextureData> tex) {
  if (!tex) return {};
  // Takes over the pointer as const; the texture is registered before the handle is returned.
  std::shared_ptr<const TextureData> done = std::move(tex);
  register_texture(done);
  return Texture{done};
}

void fill_rect(TextureData& t, float x, float y, float w, float h, Color c) {
  paint(t, x, y, x + w, y + h, c,
        [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
}

void fill_rounded_rect(TextureData& t, float x, float y, float w, float h, float radius, Color c) {
  paint(t, x, y, x + w, y + h, c,
        [=](float px, float py) { return in_rounded(px, py, x, y, w, h, radius); });
}

void fill_circle(TextureData& t, Vec2 o, float r, Color c) {
  paint(t, o.x - r, o.y - r, o.x + r, o.y + r, c, [=](float px, float py) {
    return (px - o.x) * (px - o.x) + (py - o.y) * (py - o.y) <= r * r;
  });
}

void fill_polygon(TextureData& t, const std::vector<Vec2>& pts, Color c) {
  if (pts.size() < 3) return;
  Box b = bounds_of(pts, 0.0f);
  paint(t, b.x0, b.y0, b.x1, b.y1, c, [&](float px, float py) { return in_polygon(pts, px, py); });
}

void outline_rect(TextureData& t, float x, float y, float w, float h, float th, Color c) {
  paint(t, x, y, x + w, y + h, c, [=](float px, float py) {
    bool outer = px >= x && px < x + w && py >= y && py < y + h;
    // Once th reaches half the width or height no point is inner, and the rectangle is filled.
    bool inner = px >= x + th && px < x + w - th && py >= y + th && py < y + h - th;
    return outer && !inner;
  });
}

void outline_rounded_rect(TextureData& t, float x, float y, float w, float h, float radius,
                          float th, Color c) {
  paint(t, x, y, x + w, y + h, c, [=](float px, float py) {
    return in_rounded(px, py, x, y, w, h, radius) &&
           !in_rounded(px, py, x + th, y + th, w - 2 * th, h - 2 * th, radius - th);
  });
}

void outline_circle(TextureData& t, Vec2 o, float r, float th, Color c) {
  // A thickness of r or more leaves no hole and gives a full disc.
  float inner = std::max(r - th, 0.0f);
  paint(t, o.x - r, o.y - r, o.x + r, o.y + r, c, [=](float px, float py) {
    float d2 = (px - o.x) * (px - o.x) + (py - o.y) * (py - o.y);
    return d2 <= r * r && d2 >= inner * inner;
  });
}

void outline_polygon(TextureData& t, const std::vector<Vec2>& pts, float th, Color c) {
  if (pts.size() < 2) return;
  float half = th * 0.5f;
  Box b = bounds_of(pts, half);
  paint(t, b.x0, b.y0, b.x1, b.y1, c, [&](float px, float py) {
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
      if (segment_distance_sq({px, py}, pts[j], pts[i]) <= half * half) return true;
    return false;
  });
}

// Points within half the thickness of the segment count, so the ends are round and reach past a
// and b by that much.
void line(TextureData& t, Vec2 a, Vec2 b, float th, Color c) {
  float half = th * 0.5f;
  Box bx = bounds_of({a, b}, half);
  paint(t, bx.x0, bx.y0, bx.x1, bx.y1, c, [=](float px, float py) {
    return segment_distance_sq({px, py}, a, b) <= half * half;
  });
}

}  // namespace engine::art
