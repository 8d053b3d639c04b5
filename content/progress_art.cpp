/*
 * Paints the coin, lock, video and map pictures and the standing figures pixel by pixel from
 * simple shapes, with y growing downwards. Fixed pictures are reached by name through
 * progress_texture, while figure_texture makes a name from a tag and takes colour and build from
 * the caller. Both the map thumbnails and the figures use draw_figure, which derives most
 * proportions from the height it is given. Later shapes cover earlier ones, so the order of the
 * drawing calls matters throughout.
 */
#include "content/progress_art.h"

#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

engine::Texture coin() {
  auto t = art::make_texture("coin", 64, 64);
  art::fill_circle(*t, {32, 32}, 31.0f, {0.78f, 0.52f, 0.08f, 1.0f});
  // Four pixels smaller than the disc below it, which leaves a darker rim of that width.
  art::fill_circle(*t, {32, 32}, 27.0f, {1.0f, 0.8f, 0.2f, 1.0f});
  art::outline_circle(*t, {32, 32}, 20.0f, 3.0f, {0.86f, 0.6f, 0.1f, 1.0f});
  // A stamped star in the middle.
  art::fill_polygon(*t,
                    {{32, 17},
                     {36, 28},
                     {47, 28},
                     {38, 35},
                     {42, 46},
                     {32, 39},
                     {22, 46},
                     {26, 35},
                     {17, 28},
                     {28, 28}},
                    {0.9f, 0.64f, 0.12f, 1.0f});
  art::fill_circle(*t, {23, 19}, 5.0f, {1, 1, 1, 0.55f});
  return art::finish(t);
}

engine::Texture lock() {
  auto t = art::make_texture("lock", 64, 64);
  const Color steel{0.78f, 0.8f, 0.86f, 1.0f};
  art::outline_rounded_rect(*t, 18, 6, 28, 34, 13, 6, steel);
  // Painted after the shackle, whose outline runs down to y = 40, so the body from y = 26 hides
  // its lower end and the lock looks closed.
  art::fill_rounded_rect(*t, 10, 26, 44, 34, 6, {0.95f, 0.72f, 0.2f, 1.0f});
  art::outline_rounded_rect(*t, 10, 26, 44, 34, 6, 3, {0.6f, 0.42f, 0.08f, 1.0f});
  art::fill_circle(*t, {32, 39}, 5, {0.3f, 0.2f, 0.05f, 1.0f});
  art::fill_rect(*t, 30, 41, 4, 11, {0.3f, 0.2f, 0.05f, 1.0f});
  return art::finish(t);
}

engine::Texture video() {
  auto t = art::make_texture("video", 64, 64);
  art::fill_rounded_rect(*t, 4, 12, 56, 40, 8, {0.95f, 0.95f, 0.95f, 1.0f});
  art::fill_polygon(*t, {{26, 22}, {44, 32}, {26, 42}}, {0.85f, 0.25f, 0.25f, 1.0f});
  return art::finish(t);
}

// A figure from boxes and circles: head, torso, arms, legs; `build` widens the body.
void draw_figure(engine::TextureData& t, float cx, float top, float h, Color body, float build) {
  const Color skin{0.96f, 0.8f, 0.66f, 1.0f};
  const Color dark{0.16f, 0.16f, 0.2f, 1.0f};
  // Lengths follow the height h, while build widens only torso, arms and legs. For h = 184 and
  // build 1 the head radius is about 16.6, the torso about 29.4 wide and 66.2 high; the legs take
  // up what is left.
  const float head = h * 0.09f;
  const float w = h * 0.16f * build;
  art::fill_circle(t, {cx, top + head}, head, skin);
  // The eye sits right of the head's centre, so the figure looks along +x.
  art::fill_circle(t, {cx + head * 0.35f, top + head * 0.9f}, head * 0.16f, dark);
  const float torso_top = top + head * 2.1f;
  const float torso_h = h * 0.36f;
  art::fill_rounded_rect(t, cx - w * 0.5f, torso_top, w, torso_h, w * 0.25f, body);
  const float arm = h * 0.06f * build;
  art::line(t, {cx - w * 0.5f, torso_top + arm}, {cx - w * 0.95f, torso_top + torso_h * 0.9f}, arm,
            body);
  art::line(t, {cx + w * 0.5f, torso_top + arm}, {cx + w * 0.95f, torso_top + torso_h * 0.85f}, arm,
            body);
  const float hip = torso_top + torso_h;
  const float leg = h * 0.075f * build;
  const Color trousers{0.22f, 0.26f, 0.4f, 1.0f};
  // Starts 2 pixels inside the torso so that no gap shows at the hip, and ends 4 above the sole,
  // where the 6 pixel high shoe covers it. These pixel values don't scale with h.
  art::line(t, {cx - w * 0.25f, hip - 2}, {cx - w * 0.35f, top + h - 4}, leg, trousers);
  art::line(t, {cx + w * 0.25f, hip - 2}, {cx + w * 0.35f, top + h - 4}, leg, trousers);
  // The shoes mirror each other: each reaches a full leg width outwards from the foot but only 0.6
  // inwards.
  art::fill_rounded_rect(t, cx - w * 0.35f - leg, top + h - 6, leg * 1.6f, 6, 2, dark);
  art::fill_rounded_rect(t, cx + w * 0.35f - leg * 0.6f, top + h - 6, leg * 1.6f, 6, 2, dark);
}

// Map thumbnails: a room with its floor, a sky tone and a few props.
engine::Texture map_thumb(int n) {
  const std::string name = "map_" + std::to_string(n);
  const Color skies[] = {{0.55f, 0.7f, 0.85f, 1}, {0.95f, 0.66f, 0.45f, 1}, {0.2f, 0.24f, 0.4f, 1}};
  const Color floors[] = {{0.36f, 0.31f, 0.27f, 1}, {0.6f, 0.5f, 0.3f, 1}, {0.3f, 0.34f, 0.3f, 1}};
  // n must be 1 to 3, as it indexes both colour tables without a check; n = 2 takes the second sky
  // and floor.
  auto t = art::make_texture(name, 192, 120, skies[n - 1]);
  const Color wall{0.47f, 0.47f, 0.52f, 1.0f};
  art::fill_rect(*t, 0, 96, 192, 24, floors[n - 1]);
  art::fill_rect(*t, 0, 0, 10, 120, wall);
  art::fill_rect(*t, 182, 0, 10, 120, wall);
  art::fill_rect(*t, 0, 0, 192, 8, wall);
  if (n == 1) {
    // Props rest on the floor line at y = 96: here 76 + 20, the smaller box 80 + 16 and the ball
    // 88 + 8.
    art::fill_rect(*t, 40, 76, 20, 20, {0.75f, 0.54f, 0.3f, 1});
    art::fill_rect(*t, 62, 80, 16, 16, {0.75f, 0.54f, 0.3f, 1});
    art::fill_circle(*t, {130, 88}, 8, {0.85f, 0.23f, 0.23f, 1});
  } else if (n == 2) {
    art::fill_circle(*t, {150, 30}, 14, {1.0f, 0.9f, 0.5f, 1});
    art::fill_polygon(*t, {{60, 96}, {90, 60}, {120, 96}}, {0.7f, 0.58f, 0.38f, 1});
  } else {
    art::fill_circle(*t, {40, 28}, 10, {0.92f, 0.92f, 0.85f, 1});
    for (int i = 0; i < 6; ++i)
      art::fill_circle(*t, {70.0f + 18.0f * static_cast<float>(i), 20.0f + 7.0f * (i % 3)}, 1.6f,
                       {1, 1, 1, 0.9f});
    art::fill_rect(*t, 100, 70, 40, 26, {0.36f, 0.4f, 0.46f, 1});
  }
  // The feet land on the floor too, as 52 + 44 = 96. Drawn after the props, so the figure stands
  // in front of them.
  draw_figure(*t, 100, 52, 44, {0.85f, 0.3f, 0.25f, 1.0f}, 1.0f);
  art::outline_rect(*t, 0, 0, 192, 120, 3, {0.1f, 0.1f, 0.12f, 1});
  return art::finish(t);
}

}  // namespace

engine::Texture progress_texture(const std::string& name) {
  // Each key equals the name its painter gives the texture; keep the two the same when adding a
  // picture.
  static const engine::TextureRegistry painters{
      {"coin", coin},
      {"lock", lock},
      {"video", video},
      {"map_1", [] { return map_thumb(1); }},
      {"map_2", [] { return map_thumb(2); }},
      {"map_3", [] { return map_thumb(3); }},
  };
  return painters.get(name);
}

engine::Texture figure_texture(const std::string& tag, engine::Color body, float build) {
  // Only the tag enters the name, not body or build, so every different look needs its own tag.
  const std::string name = "figure_" + tag;
  return engine::painted(name, [&] {
    auto t = art::make_texture(name, 96, 192);
    // From y = 4 with a height of 184 the figure ends at 188, leaving 4 clear pixels above and
    // below.
    draw_figure(*t, 48, 4, 184, body, build);
    return art::finish(t);
  });
}

}  // namespace content
