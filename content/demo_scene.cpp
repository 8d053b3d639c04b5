/*
 * Registers a scene builder that fills a scene in two steps: a physics world of ground, falling
 * props and snow, then an interface with a title, a click counter and a button. The pictures are
 * white shapes drawn in code, stored by name on first use and tinted by the component that shows
 * them. The button's listener ties the parts together by playing a clip and rewriting the
 * counter's text.
 */
#include "content/demo_scene.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/runtime/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Scene;
using engine::Vec2;

engine::Texture demo_texture(const std::string& name, bool round) {
  // The lookup by name lets props of the same shape share one texture and avoids redrawing it when
  // the scene is built again.
  if (engine::Texture t = engine::find_texture(name)) return t;
  auto tex = engine::art::make_texture(name, 64, 64);
  if (round) {
    // Radius 31 around the middle of a 64 by 64 picture leaves a one-pixel margin, so the edge is
    // not cut off. The fill is white so that the sprite's colour shows through unchanged.
    engine::art::fill_circle(*tex, {32, 32}, 31, {1, 1, 1, 1});
    engine::art::outline_circle(*tex, {32, 32}, 31, 4, {0.2f, 0.2f, 0.2f, 1});
  } else {
    engine::art::fill_rounded_rect(*tex, 1, 1, 62, 62, 10, {1, 1, 1, 1});
    engine::art::outline_rounded_rect(*tex, 1, 1, 62, 62, 10, 4, {0.2f, 0.2f, 0.2f, 1});
  }
  return engine::art::finish(tex);
}

// Drawn at the button's own size so the corners keep their shape.
engine::Texture button_texture() {
  if (engine::Texture t = engine::find_texture("demo_button")) return t;
  // These numbers must match the button's Rect size of 260 by 70, or the corners are stretched.
  auto tex = engine::art::make_texture("demo_button", 260, 70);
  engine::art::fill_rounded_rect(*tex, 0, 0, 260, 70, 18, {1, 1, 1, 1});
  engine::art::outline_rounded_rect(*tex, 0, 0, 260, 70, 18, 4, {0.6f, 0.6f, 0.6f, 1});
  return engine::art::finish(tex);
}

// Set-up: camera, ground, falling props.
void build_world(Scene& s) {
  Object& cam = s.create_object("Main Camera");
  cam.tag = "MainCamera";
  cam.set_position({0.0f, 3.0f});
  auto& camera = cam.add_component<engine::Camera>();
  // The size is half the visible height, so from y = 3 the view runs from -2 to 8.
  camera.orthographic_size = 5.0f;

  Object& ground = s.create_object("ground");
  ground.tag = "wall";
  // The box is 2 high and centred here, which puts its top face at y = 0.
  ground.set_position({0.0f, -1.0f});
  ground.add_component<engine::BoxCollider>(Vec2{20.0f, 2.0f});
  auto& gs = ground.add_component<engine::Sprite>();
  gs.size = {20.0f, 2.0f};
  gs.color = {0.35f, 0.55f, 0.25f, 1.0f};

  // One colour per prop: the loop below indexes this array with i, so its length and the loop's
  // limit must change together.
  const Color colours[] = {{0.9f, 0.3f, 0.3f, 1},
                           {0.95f, 0.75f, 0.2f, 1},
                           {0.3f, 0.6f, 0.9f, 1},
                           {0.6f, 0.4f, 0.8f, 1},
                           {0.95f, 0.55f, 0.2f, 1}};
  for (int i = 0; i < 5; ++i) {
    // Props 1 and 3 become balls; 0, 2 and 4 become boxes.
    bool round = i % 2 == 1;
    Object& prop = s.create_object("prop" + std::to_string(i));
    // Spreads the props out and staggers their landings: prop 0 starts at (-4, 4) and prop 4 at
    // (4, 8.8).
    prop.set_position({-4.0f + 2.0f * static_cast<float>(i), 4.0f + 1.2f * static_cast<float>(i)});
    prop.set_rotation(15.0f * static_cast<float>(i));
    prop.add_component<engine::Rigidbody>();
    if (round)
      prop.add_component<engine::CircleCollider>(0.45f);
    else
      prop.add_component<engine::BoxCollider>(Vec2{0.9f, 0.9f});
    auto& sp = prop.add_component<engine::Sprite>();
    sp.texture = demo_texture(round ? "demo_ball" : "demo_box", round);
    sp.size = {0.9f, 0.9f};
    sp.color = colours[i];
    sp.order = 1;
  }

  Object& snow = s.create_object("snow");
  // Half a unit above the top of the camera's view, so flakes appear out of sight and drift in.
  snow.set_position({0.0f, 8.5f});
  auto& em = snow.add_component<engine::ParticleEmitter>();
  // At 12 flakes a second living 6 seconds, about 72 are in the air at once.
  em.settings.rate = 12.0f;
  em.settings.lifetime = 6.0f;
  em.settings.velocity = {0.0f, -1.0f};
  em.settings.velocity_spread = {0.3f, 0.2f};
  em.settings.gravity = 0.05f;
  em.settings.area = {18.0f, 0.0f};
  em.settings.size = 0.08f;
  em.settings.color = {1, 1, 1, 0.9f};
}

// Set-up: title, click counter, button that plays a sound.
void build_overlay(Scene& s) {
  Object& title = s.create_object("title");
  auto& tr = title.add_component<engine::ui::Rect>();
  tr.anchor = {0.5f, 1.0f};
  tr.pivot = {0.5f, 1.0f};
  tr.offset = {0.0f, -20.0f};
  tr.size = {900.0f, 60.0f};
  // Plain text should not take presses meant for something beneath it.
  tr.raycast_target = false;
  auto& tl = title.add_component<engine::ui::Label>();
  tl.text = "Ragyard engine demo";
  tl.font_size = 40.0f;
  tl.color = {0.1f, 0.1f, 0.15f, 1.0f};

  Object& counter = s.create_object("counter");
  auto& cr = counter.add_component<engine::ui::Rect>();
  cr.anchor = {0.5f, 1.0f};
  cr.pivot = {0.5f, 1.0f};
  cr.offset = {0.0f, -85.0f};
  cr.size = {600.0f, 40.0f};
  cr.raycast_target = false;
  auto& cl = counter.add_component<engine::ui::Label>();
  cl.text = "Clicks: 0";
  cl.font_size = 26.0f;
  cl.color = {0.1f, 0.1f, 0.15f, 1.0f};

  Object& button = s.create_object("sound_button");
  auto& br = button.add_component<engine::ui::Rect>();
  br.anchor = {0.5f, 0.0f};
  br.pivot = {0.5f, 0.0f};
  br.offset = {0.0f, 30.0f};
  br.size = {260.0f, 70.0f};
  auto& bi = button.add_component<engine::ui::Image>();
  bi.texture = button_texture();
  bi.color = {0.25f, 0.45f, 0.8f, 1.0f};
  auto& btn = button.add_component<engine::ui::Button>();
  auto& source = button.add_component<engine::AudioSource>();

  Object& text = s.create_object("label", &button);
  auto& xr = text.add_component<engine::ui::Rect>();
  xr.anchor = {0.5f, 0.5f};
  xr.size = {260.0f, 70.0f};
  // The label covers the whole button, so it must let presses through to the button underneath.
  xr.raycast_target = false;
  auto& xl = text.add_component<engine::ui::Label>();
  xl.text = "Play a sound";
  xl.font_size = 28.0f;
  xl.color = {1, 1, 1, 1};

  // The listener is stored in the button and runs long after this function returns, so it holds
  // Refs and checks them, not references to locals.
  engine::Ref<engine::AudioSource> src(source);
  engine::Ref<engine::ui::Label> count_label(cl);
  // The click count lives inside the closure, which is why the lambda is mutable. It starts at 0
  // and is raised before it is printed, so the first press shows "Clicks: 1".
  btn.add_listener([src, count_label, clicks = 0]() mutable {
    if (src) src->play_one_shot(engine::find_clip("click"));
    if (count_label) count_label->text = "Clicks: " + std::to_string(++clicks);
  });
}

}  // namespace

void register_demo_scene(engine::Runtime& rt) {
  // The lambda captures nothing and is handed the scene to fill, so each run starts with a new
  // click count.
  rt.register_scene(kDemoScene, [](Scene& s) {
    build_world(s);
    build_overlay(s);
  });
}
