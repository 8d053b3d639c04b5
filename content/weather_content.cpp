/*
 * Builds the weather of a map and the buttons that choose it. add_weather makes the controller
 * first, then hangs two idle emitters on the camera, lays transparent snow pictures along the
 * floor, and leaves pointers to all of them in the controller's fields. Nothing falls or shows
 * after the build; only the calm loop is set to play. The buttons don't touch the controller: each
 * passes a Weather_Controller constant to SideMenu_Controller::Change_weather.
 */
#include "content/weather_content.h"

#include <cmath>
#include <string>

#include "content/rope_weather_art.h"
#include "content/template_parts.h"
#include "engine/render/sprite.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/Weather_Controller.h"
#include "sandbox/side_bar_view.h"

namespace content {

namespace ui = engine::ui;

namespace {

using engine::Vec2;

// Behind the props and hidden by the walls, so nothing falls through the floor.
constexpr int kWeatherOrder = -15;

// The emitter is a child of the camera, so its source strip travels with the view. The object is
// left inactive and play_on_start is off, so no particle appears until other code turns the
// emitter on.
engine::ParticleEmitter& add_emitter(engine::Scene& scene, engine::Object& camera,
                                     const std::string& name,
                                     const engine::ParticleSettings& settings) {
  engine::Object& obj = scene.create_object(name, &camera);
  // Local to the camera: 6.5 units above its centre, so the particles drift down into the view.
  obj.set_local_position({0.0f, 6.5f});
  auto& emitter = obj.add_component<engine::ParticleEmitter>();
  emitter.settings = settings;
  emitter.play_on_start = false;
  obj.set_active(false);
  return emitter;
}

// Makes one snow picture, placed by its centre and not by a corner or its bottom edge; callers
// work out the half sizes themselves.
engine::Sprite& add_picture(engine::Scene& scene, engine::Object& parent, const std::string& name,
                            const char* texture, Vec2 center, Vec2 size, int order) {
  engine::Object& obj = scene.create_object(name, &parent);
  obj.set_position(center);
  auto& sprite = obj.add_component<engine::Sprite>();
  sprite.texture = rope_weather_texture(texture);
  sprite.size = size;
  sprite.order = order;
  // Alpha 0 keeps the picture invisible even once its holder is active, until something raises the
  // alpha.
  sprite.color = {1.0f, 1.0f, 1.0f, 0.0f};
  return sprite;
}

}  // namespace

Weather_Controller& add_weather(engine::Scene& scene, engine::Object& parent,
                                engine::Object& camera, engine::AudioSource& music, float left,
                                float right, float floor_top) {
  auto& weather =
      scene.create_object("Weather_Controller", &parent).add_component<Weather_Controller>();

  engine::ParticleSettings snow;
  // Rate times lifetime gives the flakes alive at once: 55 x 11 = 605, which stays under
  // max_particles (700). Raise the cap too when raising either. At 1.4 units a second a flake
  // falls about 15 units before it expires.
  snow.rate = 55.0f;
  snow.lifetime = 11.0f;
  snow.velocity = {0.25f, -1.4f};
  snow.velocity_spread = {0.45f, 0.35f};
  snow.size = 0.09f;
  snow.color = {1.0f, 1.0f, 1.0f, 1.0f};
  snow.gravity = 0.0f;
  snow.area = {36.0f, 0.5f};
  snow.order = kWeatherOrder;
  snow.max_particles = 700;
  weather.snow = &add_emitter(scene, camera, "Snowfall", snow);

  engine::ParticleSettings rain;
  // 450 drops a second living 1 second keep about 450 alive, half the cap of 900. The short life
  // is enough because a drop falls about 16 units in it.
  rain.rate = 450.0f;
  rain.lifetime = 1.0f;
  rain.velocity = {-2.5f, -16.0f};
  rain.velocity_spread = {0.3f, 2.0f};
  rain.size = 0.065f;
  rain.color = {0.28f, 0.38f, 0.62f, 0.85f};
  rain.gravity = 0.0f;
  rain.area = {36.0f, 0.5f};
  rain.order = kWeatherOrder;
  rain.max_particles = 900;
  weather.rain = &add_emitter(scene, camera, "Rainfall", rain);

  // Snow along the floor in tiles of 4 x 1 whose bright cap rises a little above it, and a drift
  // against each side wall.
  engine::Object& holder = scene.create_object("Snow");
  const float tile = 4.0f;
  // Rounded up so the floor is covered to the right wall. A room 30 wide gives 7.5, so 8 tiles
  // cover 32 units and the last one reaches 2 past `right`.
  const int tiles = static_cast<int>(std::ceil((right - left) / tile));
  for (int i = 0; i < tiles; ++i) {
    // The half tile turns a left edge into a centre: with left = -15 the first tile is centred at
    // -13 and spans -15 to -11.
    const float x = left + tile * (static_cast<float>(i) + 0.5f);
    // The tile is 1 high, so a centre 0.255 below the floor's top puts its upper edge 0.245 above
    // it.
    weather.snowImg.emplace_back(&add_picture(scene, holder, "snow_" + std::to_string(i),
                                              "snow_cover", {x, floor_top - 0.255f}, {tile, 1.0f},
                                              -5));
  }
  const Vec2 drift{1.6f, 1.2f};
  // The centre is half a drift in from the wall, so its outer edge touches the wall. The lower
  // edge is 0.1 below the floor's top, and order -4 draws it over the tiles at -5.
  weather.snowImg.emplace_back(
      &add_picture(scene, holder, "drift_left", "snow_drift",
                   {left + drift.x * 0.5f, floor_top + drift.y * 0.5f - 0.1f}, drift, -4));
  engine::Sprite& right_drift =
      add_picture(scene, holder, "drift_right", "snow_drift",
                  {right - drift.x * 0.5f, floor_top + drift.y * 0.5f - 0.1f}, drift, -4);
  // A negative x scale mirrors the texture, so one drift picture serves both walls.
  right_drift.object().set_local_scale({-1.0f, 1.0f});
  weather.snowImg.emplace_back(&right_drift);
  holder.set_active(false);
  weather.snowEffectObject = &holder;

  // Has to be set before the music source below, which takes its first clip from this field.
  weather.normal_sound = game_clip("calm_loop");
  weather.snow_sound = engine::find_clip("wind_loop");
  weather.rain_sound = engine::find_clip("rain_loop");

  music.loop = true;
  music.category = engine::SoundCategory::Music;
  music.clip = weather.normal_sound;
  music.play_on_start = true;
  return weather;
}

void add_weather_buttons(engine::Scene& scene, engine::Object& canvas, SideMenu_Controller& menu,
                         side_bar_view& view) {
  struct Entry {
    const char* name;
    const char* icon;
    const char* hint;
    int index;
  };
  const Entry entries[] = {
      {"Weather_Normal", "weather_normal", "Fair weather", Weather_Controller::NORMAL},
      {"Weather_Snow", "weather_snow", "Snow", Weather_Controller::SNOWING},
      {"Weather_Rain", "weather_rain", "Rain", Weather_Controller::RAINING}};
  // A column under the top row, just left of the tool menu's panel (190 wide, 20 in from the
  // right edge, 120 down), where the first-run guide does not cover it.
  // For fingers, where the top row is crowded, a row at the bottom left of the scenes button.
  const bool touch = engine::ui::current_touch_layout();
  // The corner serves as anchor and pivot, so the offsets run from the screen's corner to the same
  // corner of the button: bottom right for touch, otherwise top right.
  const engine::Vec2 corner = touch ? engine::Vec2{1.0f, 0.0f} : engine::Vec2{1.0f, 1.0f};
  float x = touch ? -492.0f : -212.0f, y = touch ? 20.0f : -120.0f;
  // The listeners hold this Ref and test it, so a click after the menu is gone does nothing.
  engine::Ref<SideMenu_Controller> ref(&menu);
  for (const Entry& e : entries) {
    auto& btn = ui::create_button(scene, canvas,
                                  {.name = e.name,
                                   .anchor = corner,
                                   .pivot = corner,
                                   .offset = {x, y},
                                   .size = {70.0f, 70.0f}},
                                  {.color = {0.13f, 0.13f, 0.17f, 0.88f}});
    ui::create_image(scene, btn.object(), ui::filling(btn.object(), "Picture", 8.0f),
                     {.texture = rope_weather_texture(e.icon)});
    view.add_hint(btn.object(), e.hint);
    // A copy, because `e` refers to the local array, which is gone when the listener runs.
    const int index = e.index;
    btn.add_listener([ref, index] {
      if (ref) ref->Change_weather(index);
    });
    // Steps of 80 leave a gap of 10 between buttons of 70. The touch row stands at x -492, -412
    // and -332, the column at y -120, -200 and -280.
    if (touch)
      x += 80.0f;
    else
      y -= 80.0f;
  }
}

}  // namespace content
