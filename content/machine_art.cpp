/*
 * Paints the machine pictures in code, from circles, rectangles, polygons and lines. The painters
 * work in fixed coordinates of their own and draw through a Pen, which shifts and scales them onto
 * the target texture; that lets one painter serve both the full-size picture and the small icon.
 * Within a painter, later shapes cover earlier ones, so the order of calls is part of the drawing.
 * Full-size pictures are looked up by name, while the icons are registered in one call.
 */
#include "content/machine_art.h"

#include <cmath>
#include <functional>

#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

const Color kInk{0.12f, 0.12f, 0.14f, 1.0f};
const Color kSteel{0.62f, 0.65f, 0.70f, 1.0f};
const Color kSteelDark{0.36f, 0.38f, 0.43f, 1.0f};
const Color kWood{0.62f, 0.42f, 0.22f, 1.0f};
const Color kWoodDark{0.40f, 0.25f, 0.11f, 1.0f};
const Color kRed{0.82f, 0.2f, 0.16f, 1.0f};
const Color kRedDark{0.52f, 0.1f, 0.08f, 1.0f};
const Color kGlass{0.6f, 0.85f, 0.95f, 1.0f};
const Color kYellow{0.98f, 0.78f, 0.2f, 1.0f};

// Each painter draws into a texture of its own size; icons reuse them at an offset and scale.
struct Pen {
  // The pen only refers to the texture, which must outlive it. Pens are brace-initialised in this
  // field order: texture, x offset, y offset, scale.
  engine::TextureData& t;
  float ox = 0.0f, oy = 0.0f, k = 1.0f;
  // Positions are scaled and then shifted; widths and radii elsewhere in the pen are only scaled.
  // With the trolley icon's pen (4, 26, 0.55) the corner (160, 64) lands at (92, 61.2), inside the
  // 96 pixel icon. y grows downwards.
  [[nodiscard]] Vec2 p(float x, float y) const { return {ox + x * k, oy + y * k}; }
  void rect(float x, float y, float w, float h, float r, Color c) const {
    art::fill_rounded_rect(t, ox + x * k, oy + y * k, w * k, h * k, r * k, c);
  }
  void circle(float x, float y, float r, Color c) const { art::fill_circle(t, p(x, y), r * k, c); }
  void ring(float x, float y, float r, float w, Color c) const {
    art::outline_circle(t, p(x, y), r * k, w * k, c);
  }
  // Takes the points by value because it converts them in place.
  void poly(std::vector<Vec2> pts, Color c) const {
    for (Vec2& q : pts) q = p(q.x, q.y);
    art::fill_polygon(t, pts, c);
  }
  void line(float x0, float y0, float x1, float y1, float w, Color c) const {
    art::line(t, p(x0, y0), p(x1, y1), w * k, c);
  }
};

// 64 x 64: a tyre with a hub and spokes, so its turning shows.
void paint_wheel(const Pen& d) {
  d.circle(32, 32, 31, kInk);
  d.circle(32, 32, 21, kSteelDark);
  d.circle(32, 32, 18, kSteel);
  for (int i = 0; i < 5; ++i) {
    // 1.2566 is a fifth of a full turn in radians, 72 degrees. Spoke 1 therefore ends near (37.3,
    // 48.2).
    const float a = static_cast<float>(i) * 1.2566f;
    d.line(32, 32, 32 + 17 * std::cos(a), 32 + 17 * std::sin(a), 4, kSteelDark);
  }
  d.circle(32, 32, 6, kSteelDark);
  d.circle(32, 32, 3, kSteel);
  // The mark lies on the tyre, 22 to 28 from the centre, and on one side only, which breaks the
  // fivefold symmetry of the spokes.
  d.line(10, 32, 4, 32, 2.5f, {0.3f, 0.3f, 0.32f, 1.0f});  // tread mark
}

// 160 x 64: a wooden bed on a steel frame with a push handle at the left.
void paint_trolley(const Pen& d) {
  // The handle goes first so that the bed hides its lower end.
  d.line(22, 30, 4, 4, 5, kSteelDark);
  d.rect(0, 0, 14, 8, 3, kInk);
  d.rect(12, 24, 140, 22, 4, kWood);
  for (float x : {40.0f, 70.0f, 100.0f, 130.0f}) d.line(x, 26, x, 44, 2, kWoodDark);
  d.rect(12, 22, 140, 5, 2, kWoodDark);
  d.rect(18, 46, 128, 8, 3, kSteelDark);
}

// 160 x 64: a little red car body with a window, an engine hood and an exhaust.
void paint_motor_cart(const Pen& d) {
  d.poly({{8, 50}, {8, 30}, {40, 26}, {58, 6}, {104, 6}, {124, 26}, {152, 30}, {154, 50}}, kRed);
  d.poly({{64, 11}, {100, 11}, {114, 26}, {64, 26}}, kGlass);
  d.line(62, 10, 62, 28, 3, kRedDark);
  d.rect(8, 46, 146, 10, 3, kRedDark);
  d.rect(124, 32, 26, 8, 3, kYellow);  // head lamp at the front (+x)
  d.rect(8, 32, 10, 8, 2, {1.0f, 0.45f, 0.3f, 1.0f});
  d.rect(0, 48, 12, 6, 2, kSteelDark);  // exhaust
  d.line(40, 34, 112, 34, 2, kRedDark);
}

// 128 x 80: a round pod with a mast at its top that carries the rotor.
void paint_propeller_pod(const Pen& d) {
  // The mast reaches down to y 26 and the pod starts at 22, so the pod, painted later, covers the
  // joint.
  d.rect(58, 0, 12, 26, 3, kSteelDark);
  d.rect(50, 0, 28, 8, 4, kInk);
  d.rect(10, 22, 108, 50, 24, {0.95f, 0.62f, 0.16f, 1.0f});
  d.rect(10, 52, 108, 20, 10, {0.75f, 0.42f, 0.08f, 1.0f});
  d.circle(86, 42, 14, kGlass);
  d.ring(86, 42, 14, 3, kInk);
  d.line(20, 74, 108, 74, 5, kInk);  // skid
  d.line(36, 66, 30, 74, 4, kInk);
  d.line(92, 66, 98, 74, 4, kInk);
}

// 256 x 24: the rotor blades seen from the side.
void paint_rotor(const Pen& d) {
  d.rect(0, 8, 256, 8, 4, {0.2f, 0.2f, 0.24f, 1.0f});
  d.rect(0, 8, 20, 8, 4, kRed);
  d.rect(236, 8, 20, 8, 4, kRed);
  // The hub spans 116 to 140, centred on 128, the middle of the blades; the red tips are equally
  // wide, so the picture mirrors about that point.
  d.rect(116, 2, 24, 20, 6, kSteelDark);
}

// 192 x 64: a rocket motor with its nozzle at the left, pushing towards +x.
void paint_thruster(const Pen& d) {
  // The nozzle runs 2 pixels under the body, which leaves no seam. The outline is symmetric about
  // y 32, and the icon below relies on that.
  d.poly({{0, 8}, {28, 18}, {28, 46}, {0, 56}}, kSteelDark);
  d.rect(26, 14, 130, 36, 8, kSteel);
  d.poly({{154, 14}, {190, 32}, {154, 50}}, kRed);
  d.rect(26, 14, 130, 8, 4, {0.8f, 0.82f, 0.86f, 1.0f});
  d.poly({{40, 14}, {62, 14}, {48, 0}, {32, 0}}, kRed);
  d.poly({{40, 50}, {62, 50}, {48, 64}, {32, 64}}, kRed);
  for (float x : {80.0f, 110.0f}) d.line(x, 16, x, 48, 2, kSteelDark);
  d.rect(120, 26, 24, 12, 3, kYellow);
}

// The pen has no offset and a scale of 1, so `w` and `h` must match the coordinates the painter
// was written for; a smaller texture would not hold the whole drawing.
engine::Texture pen_texture(const std::string& name, int w, int h,
                            const std::function<void(const Pen&)>& paint) {
  auto t = art::make_texture(name, w, h);
  paint(Pen{*t});
  return art::finish(t);
}

}  // namespace

engine::Texture machine_texture(const std::string& name) {
  // Built on the first call and kept. It stores functions, so making the table paints nothing by
  // itself.
  static const engine::TextureRegistry painters{
      {"wheel", [] { return pen_texture("wheel", 64, 64, paint_wheel); }},
      {"trolley", [] { return pen_texture("trolley", 160, 64, paint_trolley); }},
      {"motor_cart", [] { return pen_texture("motor_cart", 160, 64, paint_motor_cart); }},
      {"propeller_pod", [] { return pen_texture("propeller_pod", 128, 80, paint_propeller_pod); }},
      {"rotor", [] { return pen_texture("rotor", 256, 24, paint_rotor); }},
      {"thruster", [] { return pen_texture("thruster", 192, 64, paint_thruster); }},
  };
  return painters.get(name);
}

void register_machine_icons() {
  constexpr int kIcon = 96;
  auto icon = [](const char* name, const std::function<void(engine::TextureData&)>& paint) {
    engine::painted(name, [&] {
      auto t = art::make_texture(name, kIcon, kIcon);
      paint(*t);
      return art::finish(t);
    });
  };
  // Puts the wheel's own centre (32, 32) on (x, y): for x 24 and r 12 the offset is 12 and the
  // scale 0.375, and 12 + 32 * 0.375 gives 24 again.
  auto wheel_at = [](engine::TextureData& t, float x, float y, float r) {
    paint_wheel(Pen{t, x - r, y - r, r / 32.0f});
  };
  // The wheels come after the bed so that they overlap its frame: the frame ends near y 55.7 and
  // the wheels begin at 50.
  icon("icon_trolley", [&](engine::TextureData& t) {
    paint_trolley(Pen{t, 4, 26, 0.55f});
    wheel_at(t, 24, 62, 12);
    wheel_at(t, 72, 62, 12);
  });
  icon("icon_motor_cart", [&](engine::TextureData& t) {
    paint_motor_cart(Pen{t, 4, 28, 0.55f});
    wheel_at(t, 26, 62, 12);
    wheel_at(t, 70, 62, 12);
  });
  icon("icon_propeller", [](engine::TextureData& t) {
    // The pod's mast starts at y 30 and the rotor hub ends near 29.5, so the two meet. Both are
    // centred close to x 48; changing one scale means adjusting its offset too.
    paint_propeller_pod(Pen{t, 16, 30, 0.5f});
    paint_rotor(Pen{t, 4, 22, 0.34f});
  });
  icon("icon_thruster", [](engine::TextureData& t) {
    const float k = 0.42f;
    // The flame is painted before the motor so that the nozzle, starting at x 14, covers its right
    // side.
    art::fill_circle(t, {12, 48}, 10, {1.0f, 0.55f, 0.1f, 0.9f});
    art::fill_circle(t, {8, 48}, 6, {1.0f, 0.9f, 0.5f, 1.0f});
    // Subtracting 32 * k brings the motor's centre line onto y 48, level with the flame: 34.56 +
    // 13.44.
    paint_thruster(Pen{t, 14, 48 - 32 * k, k});
  });
}

}  // namespace content
