#pragma once
// Weather of a sandbox scene: normal, snowing or raining, each with its looping sound; snow
// fades its pictures in over the scenery.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/dump_fields.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

class Weather_Controller : public engine::Component {
 public:
  static constexpr int NORMAL = 0;
  static constexpr int SNOWING = 1;
  static constexpr int RAINING = 2;

  engine::Ref<engine::ParticleEmitter> snow;         // scene
  engine::Ref<engine::ParticleEmitter> rain;         // scene
  engine::Ref<engine::Object> snowEffectObject;      // scene
  std::vector<engine::Ref<engine::Sprite>> snowImg;  // scene
  float fadeIn_Time = 1.0f;
  engine::AudioClip normal_sound;  // scene
  engine::AudioClip snow_sound;    // scene
  engine::AudioClip rain_sound;    // scene
  int selected = NORMAL;
  engine::Color start_Color{1.0f, 1.0f, 1.0f, 0.0f};
  bool fade_Snow = false;
  float ttcount = 0.0f;

  void awake() override;
  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;

  void ChangeWeather(int index);
  /// Plays the clip from its beginning on the shared sound source.
  void change_Clip(const engine::AudioClip& au);

 private:
  void set_snow_color(engine::Color c);
};
