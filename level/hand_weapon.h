#pragma once
// The weapon a level-mode body holds in its front hand: an instant ray from the muzzle that
// hurts only the other side ("enemy" segments for the player, "body" segments for enemies).
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

class Body_Controller;

class hand_weapon : public engine::Component {
 public:
  engine::Ref<engine::Object> fire_From;   // scene: the muzzle, the ray follows its x axis
  engine::AudioClip gunShot_sound;         // scene
  engine::Texture Weopn_Sprite;            // scene: shown by a pickup that holds it
  engine::Ref<Body_Controller> avoidBody;  // scene: the holder, never hit
  engine::Ref<engine::ParticleEmitter> fire_effect;  // scene: muzzle flash
  float pushForce = 0.0f;                            // scene
  int direction = 1;  // scene: +1 along the muzzle's x axis, -1 against
  bool is_Enemy = false;
  // Extra streaks fanned out evenly within +-spread_angle degrees around the main ray (a
  // scattering gun's look); only the main ray hits. 0 draws the main streak alone.
  int extra_rays = 0;         // scene
  float spread_angle = 0.0f;  // scene
  // Streaks shown along the shot's rays for `tracer_time`, one per ray (main ray first); a
  // ray without one leaves no streak.
  std::vector<engine::Ref<engine::Line>> tracers;  // scene
  float tracer_time = 0.06f;                       // scene

  /// One shot: flash, ray(s), sound.
  void Fire_Bullet();
  /// Makes this an enemy's weapon firing along `setIt` times the muzzle's x axis.
  void set_Fire_Direction(int setIt);
  /// The ray of one shot along the muzzle's x axis; hits the first collider it meets when
  /// that is a target of this weapon. Returns where the ray ended: the point it met, or far
  /// along its way when it met nothing.
  engine::Vec2 fire_a_Raycast();
  /// Tag of the segments this weapon hurts.
  [[nodiscard]] const char* target_tag() const { return is_Enemy ? "body" : "enemy"; }

  /// Hides the streaks once their moment is over.
  void update() override;
  void dump_fields(engine::DumpFields& out) const override;

 private:
  void show_tracer(std::size_t ray, engine::Vec2 to);
  float tracers_until_ = 0.0f;
};
