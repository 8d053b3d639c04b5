// Weather: changes between normal, snow and rain, their sounds, and the snow fade.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/Weather_Controller.h"

namespace {

// Drives a Weather_Controller through its weather changes inside a headless-style harness and
// checks the particle emitters, the looped music and the alpha of two snow pictures. The fixture
// builds the scene afresh for each test: the side menu holds the music source and the weather,
// while the weather holds the emitters, the pictures and three clips named calm, wind and rain.
// Tests then call ChangeWeather and step frames, reading results from the controller's own fields
// and from the audio system's list of played sounds.
engine::AudioClip clip(const std::string& name) {
  return engine::AudioClip(engine::synth::to_clip(name, engine::synth::tone(440.0f, 0.1f)));
}

class WeatherScene : public ::testing::Test {
 public:
  engine::testing::Harness h{0.02f};  // one physics step a frame
  Weather_Controller* w = nullptr;
  engine::AudioSource* music = nullptr;
  engine::ParticleEmitter* snow = nullptr;
  engine::ParticleEmitter* rain = nullptr;
  engine::Object* holder = nullptr;
  engine::Sprite* pics[2] = {};

  void SetUp() override {
    // The menu and the weather are wired together here, before the first frame runs at the end of
    // SetUp.
    auto& side = h.create("SideMenu").add_component<SideMenu_Controller>();
    music = &h.create("music").add_component<engine::AudioSource>();
    music->loop = true;
    side.music = music;
    w = &h.create("weather").add_component<Weather_Controller>();
    side.weather = w;
    snow = &emitter("snow");
    rain = &emitter("rain");
    holder = &h.create("snow_pictures");
    // The reference to the pointer lets the loop fill pics itself, so tests can read the same
    // sprites that the controller fades.
    for (auto*& p : pics) {
      p = &h.create("pic", holder).add_component<engine::Sprite>();
      w->snowImg.emplace_back(p);
    }
    holder->set_active(false);
    w->snow = snow;
    w->rain = rain;
    w->snowEffectObject = holder;
    w->normal_sound = clip("calm");
    w->snow_sound = clip("wind");
    w->rain_sound = clip("rain");
    h.frame();
  }

  engine::ParticleEmitter& emitter(const std::string& name) {
    engine::Object& o = h.create(name);
    auto& e = o.add_component<engine::ParticleEmitter>();
    // With automatic play off, activating the object is not enough: shown() also needs the
    // controller to have started the emitter.
    e.play_on_start = false;
    o.set_active(false);
    return e;
  }

  [[nodiscard]] std::string last_sound() {
    const auto& played = h.runtime().audio().played();
    return played.empty() ? std::string() : played.back().clip;
  }
  // Counts every recorded play, so an unchanged count across a call proves that no sound was
  // started or restarted.
  [[nodiscard]] std::size_t sounds() { return h.runtime().audio().played().size(); }
  [[nodiscard]] bool shown(const engine::ParticleEmitter* e) const {
    return e->object().active_self() && e->is_playing();
  }
};

TEST_F(WeatherScene, StartsNormalWithAClearStartColour) {
  EXPECT_EQ(w->selected, Weather_Controller::NORMAL);
  const engine::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
  EXPECT_EQ(w->start_Color, clear);
  EXPECT_FALSE(w->fade_Snow);
}

TEST_F(WeatherScene, TheWeatherInForceChangesNothing) {
  // Entering rain through the menu and then repeating it directly on the controller checks that
  // both routes share the same selected weather.
  SideMenu_Controller::Instance()->Change_weather(Weather_Controller::RAINING);
  const std::size_t n = sounds();
  w->ChangeWeather(Weather_Controller::RAINING);
  EXPECT_EQ(sounds(), n) << "the rain sound must not restart";
  EXPECT_TRUE(shown(rain));
  w->ChangeWeather(Weather_Controller::NORMAL);
  const std::size_t m = sounds();
  w->ChangeWeather(Weather_Controller::NORMAL);
  EXPECT_EQ(sounds(), m);
}

TEST_F(WeatherScene, RainToSnowStopsTheRainAndFadesTheSnowIn) {
  w->ChangeWeather(Weather_Controller::RAINING);
  EXPECT_EQ(last_sound(), "rain");
  EXPECT_TRUE(music->is_playing());
  EXPECT_TRUE(shown(rain));
  EXPECT_FALSE(holder->active_self());

  w->ChangeWeather(Weather_Controller::SNOWING);
  EXPECT_EQ(w->selected, Weather_Controller::SNOWING);
  EXPECT_FALSE(rain->is_playing());
  EXPECT_FALSE(rain->object().active_self());
  EXPECT_TRUE(shown(snow));
  EXPECT_TRUE(holder->active_self());
  EXPECT_EQ(last_sound(), "wind");
  EXPECT_TRUE(h.runtime().audio().played().back().loop);
  EXPECT_TRUE(w->fade_Snow);
  // No frame has run since the change, so ChangeWeather itself must clear the pictures; otherwise
  // they would flash opaque before the fade.
  EXPECT_FLOAT_EQ(pics[0]->color.a, 0.0f);
  // At 0.02 s a frame, 51 frames cover 1.02 s, just past the one-second fade.
  h.frame(51);
  EXPECT_FALSE(w->fade_Snow);
  for (engine::Sprite* p : pics) EXPECT_EQ(p->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(WeatherScene, SnowToNormalInTheMiddleOfTheFadeEndsIt) {
  w->ChangeWeather(Weather_Controller::SNOWING);
  h.frame(20);
  const float mid = pics[0]->color.a;
  // Step n writes the time before it, so the twentieth gives about 19 * 0.02 = 0.38.
  EXPECT_GT(mid, 0.3f);
  EXPECT_LT(mid, 0.5f);
  w->ChangeWeather(Weather_Controller::NORMAL);
  EXPECT_FALSE(w->fade_Snow);
  EXPECT_FALSE(holder->active_self());
  EXPECT_FALSE(shown(snow));
  EXPECT_FALSE(snow->object().active_self());
  EXPECT_EQ(last_sound(), "calm");
  h.frame(10);
  EXPECT_FLOAT_EQ(pics[0]->color.a, mid) << "a stopped fade leaves the pictures alone";

  // Back to snow: the fade starts again from clear.
  w->ChangeWeather(Weather_Controller::SNOWING);
  EXPECT_FLOAT_EQ(pics[0]->color.a, 0.0f);
  EXPECT_TRUE(w->fade_Snow);
  EXPECT_FLOAT_EQ(w->ttcount, 0.0f);
}

TEST_F(WeatherScene, EachStepSetsTheAlphaToTheGameTimeBeforeIt) {
  w->ChangeWeather(Weather_Controller::SNOWING);
  float elapsed = 0.0f;
  int steps = 0;
  // The cap of 100 steps keeps a fade that never ends from hanging the test.
  while (w->fade_Snow && steps < 100) {
    h.frame();
    ++steps;
    // The finishing step writes full opacity instead of the elapsed time, so it must skip the
    // comparison below.
    if (!w->fade_Snow) break;
    EXPECT_NEAR(pics[1]->color.a, elapsed, 1e-5f) << "step " << steps;
    EXPECT_FLOAT_EQ(pics[1]->color.r, 1.0f);
    // Added after the check because alpha lags one step: step 1 expects 0, step 2 expects 0.02,
    // step 3 expects 0.04.
    elapsed += 0.02f;
  }
  // Opaque at the step after which the elapsed time first passes one second.
  EXPECT_GE(steps, 50);
  // Fifty additions of 0.02f may land on either side of 1.0, so rounding decides between 50 and 51
  // steps.
  EXPECT_LE(steps, 51);
  EXPECT_GT(w->ttcount, 1.0f);
  EXPECT_FLOAT_EQ(pics[1]->color.a, 1.0f);
}

TEST_F(WeatherScene, TheFadeFollowsGameTime) {
  w->ChangeWeather(Weather_Controller::SNOWING);
  h.frame(10);
  const float a = pics[0]->color.a;
  const float t = w->ttcount;
  // A zero scale stops game time while frames go on, so neither the counter nor the alpha may
  // move.
  h.runtime().time().set_time_scale(0.0f);
  h.frame(30);
  EXPECT_FLOAT_EQ(w->ttcount, t);
  EXPECT_FLOAT_EQ(pics[0]->color.a, a);
  // At the slow speed it takes longer than a second of frames.
  h.runtime().time().set_time_scale(0.3f);
  // Ten full-speed frames gave 0.2 s and these add 50 * 0.02 * 0.3 = 0.3 s, so the fade stands
  // near 0.5, still running and below 0.6.
  h.frame(50);
  EXPECT_TRUE(w->fade_Snow);
  EXPECT_LT(pics[0]->color.a, 0.6f);
}

TEST_F(WeatherScene, MissingPartsAndUnknownWeathersDoNothingHarmful) {
  w->snow.reset();
  w->rain.reset();
  w->snowEffectObject.reset();
  w->ChangeWeather(Weather_Controller::SNOWING);
  w->ChangeWeather(Weather_Controller::RAINING);
  EXPECT_EQ(w->selected, Weather_Controller::RAINING);
  // An unknown weather stops the rain and starts nothing.
  w->ChangeWeather(7);
  EXPECT_EQ(w->selected, 7);
  // A missing clip stops the old loop rather than letting it play on.
  w->normal_sound = engine::AudioClip();
  // The music must still be playing after the unknown weather, or the stop checked below would
  // prove nothing.
  ASSERT_TRUE(music->is_playing());
  w->ChangeWeather(Weather_Controller::NORMAL);
  EXPECT_FALSE(music->is_playing());
}

}  // namespace
