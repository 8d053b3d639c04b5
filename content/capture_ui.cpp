/*
 * Builds the screenshot and clip buttons in two styles, icons in a corner of the canvas or
 * captioned buttons on a page, and connects them to a capture_bar component. Either builder first
 * makes the bar with its hidden toast and ring pictures, then the buttons, and adds the progress
 * ring once those pictures exist. A press goes through a checked reference to the bar, which does
 * the capturing. Each call makes a bar and toast of its own and returns plain pointers to what it
 * created.
 */
#include "content/capture_ui.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/art.h"
#include "engine/render/texture_registry.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "share/capture_bar.h"

namespace content {

namespace ui = engine::ui;

namespace {

using engine::Color;
using engine::Vec2;
namespace art = engine::art;

constexpr Color kPlate{0.13f, 0.13f, 0.17f, 0.88f};
constexpr Color kInk{0.92f, 0.92f, 0.95f, 1.0f};
constexpr Color kRec{0.9f, 0.2f, 0.2f, 1.0f};
constexpr Color kPageButton{0.56f, 0.46f, 0.86f, 1.0f};
// One more than the 24 dots of the ring, so there is a picture for every count from 0 to 24 lit
// dots.
constexpr int kRingSteps = 25;

// Any name other than "btn_snapshot" gets the film frame, so a further icon needs a branch of its
// own.
engine::Texture paint_icon(const std::string& name) {
  auto t = art::make_texture(name, 96, 96);
  if (name == "btn_snapshot") {
    // A photo: a frame with a hill and the sun.
    art::outline_rounded_rect(*t, 12, 18, 72, 60, 6, 6, kInk);
    art::fill_polygon(*t, {{18, 72}, {40, 44}, {54, 60}, {62, 52}, {78, 72}}, kInk);
    art::fill_circle(*t, {64, 34}, 7, {1.0f, 0.82f, 0.3f, 1.0f});
  } else {
    // A film frame with the recording dot.
    art::outline_rounded_rect(*t, 10, 22, 76, 52, 6, 5, kInk);
    // The holes are 8 wide and 16 apart. The frame spans y 22 to 74, so the rows at 14 to 20 and
    // 76 to 82 stay clear of it.
    for (float x : {18.0f, 34.0f, 50.0f, 66.0f}) {
      art::fill_rect(*t, x, 14, 8, 6, kInk);
      art::fill_rect(*t, x, 76, 8, 6, kInk);
    }
    art::fill_circle(*t, {48, 48}, 14, kRec);
  }
  return art::finish(t);
}

// The painter captures name by reference, so it has to run before painted returns.
engine::Texture icon(const std::string& name) {
  return engine::painted(name, [&] { return paint_icon(name); });
}

// A ring `step` steps of kRingSteps full, drawn as dots lit clockwise from the top.
engine::Texture paint_ring_step(const std::string& name, int step) {
  constexpr int kDots = 24;
  auto t = art::make_texture(name, 96, 96);
  // Dividing by kRingSteps - 1 makes the last step a full ring: 24 * 24 / 24 = 24 dots, where
  // dividing by 25 would stop at 23.
  const int lit = step * kDots / (kRingSteps - 1);
  for (int i = 0; i < kDots; ++i) {
    const float a = static_cast<float>(i) / kDots * 6.2831853f;
    // Sine for x and minus cosine for y start at the top and turn clockwise, as y points down: dot
    // 0 is at (48, 6) and dot 6 at (90, 48). The dots reach 42 + 4 = 46 from the centre, inside
    // the half width of 48.
    const Vec2 p{48.0f + 42.0f * std::sin(a), 48.0f - 42.0f * std::cos(a)};
    art::fill_circle(*t, p, 4.0f,
                     i < lit ? Color{1.0f, 0.85f, 0.35f, 1.0f} : Color{0.05f, 0.05f, 0.07f, 0.6f});
  }
  return art::finish(t);
}

// Rings from empty to full.
std::vector<engine::Texture> ring_steps() {
  // The index equals the step, and add_ring relies on the empty ring being first.
  std::vector<engine::Texture> out;
  for (int step = 0; step < kRingSteps; ++step) {
    const std::string name = "capture_ring_" + std::to_string(step);
    out.push_back(engine::painted(name, [&] { return paint_ring_step(name, step); }));
  }
  return out;
}

capture_bar& make_bar(engine::Scene& scene, engine::Object& canvas) {
  // The bar gets a scene object of its own, not one under the canvas or a page.
  auto& bar = scene.create_object("capture_bar").add_component<capture_bar>();
  // The toast sits above every page, low in the middle where no control is.
  engine::Object& toast = ui::create_control(scene, &canvas,
                                             {.name = "CaptureToast",
                                              .anchor = {0.5f, 0.0f},
                                              .pivot = {0.5f, 0.0f},
                                              .offset = {0, 110},
                                              .size = {1040, 54}});
  auto& rect = *toast.get_component<engine::ui::Rect>();
  // Being drawn above the pages, the toast must not catch presses meant for them.
  rect.raycast_target = false;
  rect.sorting_order = 40;
  toast.add_component<engine::ui::Image>().color = {0.02f, 0.02f, 0.03f, 0.88f};
  engine::ui::Label& label =
      ui::create_label(scene, toast, ui::filling(toast, "Text"), {.text = "", .font_size = 22.0f});
  // 20 narrower than the toast, to keep long text off its ends.
  label.object().get_component<engine::ui::Rect>()->size = {1020, 54};
  bar.toast = &toast;
  bar.toast_label = &label;
  bar.ring_steps = ring_steps();
  toast.set_active(false);
  return bar;
}

// Needs a bar from make_bar, since front() on an empty ring_steps is undefined. The margin of -6
// lets the ring reach past the edges of its parent, while the icons use a positive margin to stay
// inside.
void add_ring(engine::Scene& scene, capture_bar& bar, engine::Object& clip_button) {
  engine::ui::Image& ring =
      ui::create_image(scene, clip_button, ui::filling(clip_button, "Picture", -6.0f),
                       {.texture = bar.ring_steps.front()});
  // Renamed because the icon button already has a child called "Picture".
  ring.object().name = "ClipProgress";
  bar.clip_ring = &ring;
  ring.object().set_active(false);
}

}  // namespace

CaptureButtons build_capture_icons(engine::Scene& scene, engine::Object& canvas) {
  CaptureButtons out;
  capture_bar& bar = make_bar(scene, canvas);
  out.bar = &bar;
  // With right edges 20 and 100 from the canvas edge, the buttons cover 20 to 90 and 100 to 170,
  // which leaves a gap of 10. A larger side needs a new offset for the clip button.
  const float side = 70.0f;
  auto& shot = ui::create_button(scene, canvas,
                                 {.name = "Screenshot",
                                  .anchor = {1, 0},
                                  .pivot = {1, 0},
                                  .offset = {-20, 20},
                                  .size = {side, side}},
                                 {.color = kPlate});
  ui::create_image(scene, shot.object(), ui::filling(shot.object(), "Picture", side * 0.14f),
                   {.texture = icon("btn_snapshot")});
  // Both listeners copy this reference and look the bar up at each press, so a press after the bar
  // is gone does nothing.
  engine::Ref<capture_bar> ref(&bar);
  shot.add_listener([ref] {
    if (capture_bar* c = ref.get()) c->Take_Screenshot();
  });
  auto& clip = ui::create_button(scene, canvas,
                                 {.name = "SaveClip",
                                  .anchor = {1, 0},
                                  .pivot = {1, 0},
                                  .offset = {-100, 20},
                                  .size = {side, side}},
                                 {.color = kPlate});
  ui::create_image(scene, clip.object(), ui::filling(clip.object(), "Picture", side * 0.14f),
                   {.texture = icon("btn_clip")});
  clip.add_listener([ref] {
    if (capture_bar* c = ref.get()) c->Save_Clip();
  });
  add_ring(scene, bar, clip.object());
  out.screenshot = &shot.object();
  out.clip = &clip.object();
  return out;
}

CaptureButtons build_capture_captions(engine::Scene& scene, engine::Object& canvas,
                                      engine::Object& page, Vec2 offset) {
  CaptureButtons out;
  // The toast goes on the canvas while the buttons go on the page, so the message is not tied to
  // the page being shown.
  capture_bar& bar = make_bar(scene, canvas);
  out.bar = &bar;
  engine::Ref<capture_bar> ref(&bar);
  // Centred 125 to either side of offset, the buttons span -240 to -10 and 10 to 240, a gap of 20.
  const Vec2 size{230, 70};
  auto& shot = ui::create_button(scene, page,
                                 {.name = "Screenshot",
                                  .anchor = {0.5f, 0.5f},
                                  .pivot = {0.5f, 0.5f},
                                  .offset = offset + Vec2{-125, 0},
                                  .size = size},
                                 {.color = kPageButton});
  ui::create_label(scene, shot.object(), ui::filling(shot.object(), "Text"),
                   {.text = "Screenshot", .font_size = 28.0f, .color = kInk});
  shot.add_listener([ref] {
    if (capture_bar* c = ref.get()) c->Take_Screenshot();
  });
  auto& clip = ui::create_button(scene, page,
                                 {.name = "SaveClip",
                                  .anchor = {0.5f, 0.5f},
                                  .pivot = {0.5f, 0.5f},
                                  .offset = offset + Vec2{125, 0},
                                  .size = size},
                                 {.color = kPageButton});
  // The caption moves 12 left to make room for the ring at the right end.
  ui::create_label(scene, clip.object(), ui::filling(clip.object(), "Text"),
                   {.text = "Save clip", .font_size = 28.0f, .color = kInk})
      .object()
      .get_component<engine::ui::Rect>()
      ->offset = {-12, 0};
  clip.add_listener([ref] {
    if (capture_bar* c = ref.get()) c->Save_Clip();
  });
  // The ring sits in the button, right of the caption.
  engine::Object& ring_box = ui::create_control(scene, &clip.object(),
                                                {.name = "ClipRingBox",
                                                 .anchor = {1, 0.5f},
                                                 .pivot = {0.5f, 0.5f},
                                                 .offset = {-24, 0},
                                                 .size = {38, 38}});
  // The box lies over the button, 5 to 43 from its right edge, and would otherwise take presses
  // there.
  ring_box.get_component<engine::ui::Rect>()->raycast_target = false;
  add_ring(scene, bar, ring_box);
  out.screenshot = &shot.object();
  out.clip = &clip.object();
  return out;
}

}  // namespace content
