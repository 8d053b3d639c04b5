/*
 * Switches a scene between normal weather, snow and rain. ChangeWeather ends the weather held in
 * selected, starts the new one and puts its clip on the side menu's sound source, which this class
 * borrows instead of owning one. Snow also has a timed part: ChangeWeather resets ttcount and
 * raises fade_Snow, and fixed_update then blends the pictures from start_Color to opaque white
 * until it lowers the flag.
 */
#include "sandbox/Weather_Controller.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "sandbox/SideMenu_Controller.h"

namespace {

void show(engine::ParticleEmitter* emitter, bool on) {
  if (!emitter) return;
  if (on) {
    emitter->object().set_active(true);
    emitter->play();
  } else {
    emitter->stop();
    emitter->object().set_active(false);
  }
}

engine::AudioSource* shared_music() {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  return menu ? menu->music.get() : nullptr;
}

}  // namespace

void Weather_Controller::awake() {
  start_Color = {1.0f, 1.0f, 1.0f, 0.0f};
}

void Weather_Controller::fixed_update() {
  if (!fade_Snow) return;
  // A fade time of zero or less counts as finished, which avoids a division by zero. With 2 s set
  // and 0.5 s elapsed, t is 0.25, and so is the alpha when start_Color is clear.
  const float t = fadeIn_Time > 0.0f ? std::clamp(ttcount / fadeIn_Time, 0.0f, 1.0f) : 1.0f;
  const engine::Color w{1.0f, 1.0f, 1.0f, 1.0f};
  set_snow_color(
      {start_Color.r + (w.r - start_Color.r) * t, start_Color.g + (w.g - start_Color.g) * t,
       start_Color.b + (w.b - start_Color.b) * t, start_Color.a + (w.a - start_Color.a) * t});
  ttcount += engine::time().fixed_delta_time();
  // t was taken before this step was counted, so the last blend can fall short of 1; the end
  // colour is therefore written outright.
  if (ttcount > fadeIn_Time) {
    fade_Snow = false;
    set_snow_color(w);
  }
}

void Weather_Controller::dump_fields(engine::DumpFields& out) const {
  out.field("selected", selected);
  out.field("fade_Snow", fade_Snow);
  out.field("ttcount", ttcount);
  out.field("fadeIn_Time", fadeIn_Time);
  // The pictures share one colour; the least opaque one tells how far the fade is.
  float alpha = 1.0f;
  int pictures = 0;
  for (const auto& img : snowImg)
    if (const engine::Sprite* s = img.get()) {
      alpha = std::min(alpha, s->color.a);
      ++pictures;
    }
  out.field("snowImg", pictures);
  out.field("snowImg_alpha", pictures > 0 ? alpha : 0.0f);
  out.field("snowEffectObject_shown", snowEffectObject && snowEffectObject->active_self());
  out.field("snow_playing", snow && snow->is_playing());
  out.field("rain_playing", rain && rain->is_playing());
  // The background loop on the shared sound source.
  const engine::AudioSource* music = shared_music();
  out.field("music_clip", music && music->is_playing() ? music->clip.name() : std::string());
  out.field("music_loop", music && music->loop);
}

void Weather_Controller::ChangeWeather(int index) {
  // Asking for the current weather again must not restart its clip or its fade.
  if (index == selected) return;
  switch (selected) {
    case RAINING:
      show(rain.get(), false);
      break;
    case SNOWING:
      if (engine::Object* holder = snowEffectObject.get()) holder->set_active(false);
      // Otherwise fixed_update would go on recolouring the hidden pictures when snow is left in
      // mid-fade.
      fade_Snow = false;
      show(snow.get(), false);
      break;
    default:
      break;
  }
  switch (index) {
    case RAINING:
      change_Clip(rain_sound);
      show(rain.get(), true);
      break;
    case SNOWING:
      ttcount = 0.0f;
      fade_Snow = true;
      // Pictures left white by an earlier snowfall turn clear before their holder appears, so they
      // don't flash at full strength.
      set_snow_color(start_Color);
      if (engine::Object* holder = snowEffectObject.get()) holder->set_active(true);
      change_Clip(snow_sound);
      show(snow.get(), true);
      break;
    case NORMAL:
      change_Clip(normal_sound);
      break;
    default:
      break;
  }
  selected = index;
}

void Weather_Controller::change_Clip(const engine::AudioClip& au) {
  engine::AudioSource* music = shared_music();
  if (!music) return;
  music->clip = au;
  // Without a clip the old loop would play on.
  if (au.empty())
    music->stop();
  else
    music->play();
}

void Weather_Controller::set_snow_color(engine::Color c) {
  for (const auto& img : snowImg)
    if (engine::Sprite* s = img.get()) s->color = c;
}
