#pragma once
// The coin flight: a pool of coin pictures on the screen overlay sent from where coins were
// earned to the coin counter.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

class animation_coins;

class animation_coins_controll : public engine::Component {
 public:
  std::vector<engine::Ref<animation_coins>> animatingCoins;  // scene
  float spread = 2.0f;                                       // scene, screen pixels
  int min_AnimationCoins = 5;                                // scene
  float Min_AnimDuration = 0.5f;                             // scene
  float Max_AnimDuration = 1.0f;                             // scene
  engine::Ref<engine::Object> target;                        // scene: the counter's icon
  engine::AudioClip coinSound;                               // scene
  engine::Ref<engine::Camera> cam;                           // scene; the main camera if unset
  engine::Vec3 targetPosition;                               // screen pixels

  /// The flight of the loaded scene (found and kept when none is kept), or nullptr.
  static animation_coins_controll* Instance();

  /// Sends coins to the counter from a world point (convert_pos) or a screen point.
  void Animate(bool convert_pos, engine::Vec3 collectedCoinPosition, int amount,
               engine::AudioSource* music);
  /// How many pictures fly for `amount` coins.
  [[nodiscard]] int flying_count(int amount) const;

  void on_enable() override;
  void on_destroy() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "animation_coins_controll"; }

 private:
  bool target_taken_ = false;
  static engine::SingleInstance<animation_coins_controll> instance_;
};
