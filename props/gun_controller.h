#pragma once
// A gun: shoots an instant ray from its muzzle on activation and, in automatic mode, at a
// fixed interval while automatic fire runs.
#include "bodies/item.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"

namespace engine {
struct RaycastHit;
}

class gun_controller : public item {
 public:
  engine::Ref<engine::ParticleEmitter> fire_effect;  // editor
  float Auto_Fire_Evry = 1.0f;                       // editor
  float pushForce = 0.0f;                            // editor
  engine::Ref<engine::Object> fire_From;             // editor: the muzzle
  engine::Ref<engine::Collider> coll;                // editor
  engine::Ref<engine::Collider> sprite_Coll;         // editor
  engine::AudioClip Gun_Touched;                     // editor
  engine::AudioClip gunShot_sound;                   // editor
  engine::Ref<props_controller> controller;
  float tmp_Auto_Counter = 0.0f;
  const float sounds_gap = 1.0f;
  float last_touchSound = 0.0f;

  void set_Prop(props_controller* controll) override;
  void item_Activate() override;
  void item_Auto() override;
  void item_DisableColl() override;
  void item_Delete() override;

  /// One shot: flash, ray, sound.
  void Fire_Bullet();
  /// The ray of one shot; hands the first segment it meets the push and the hit point.
  void fire_a_Raycast();

  void fixed_update() override;
  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;

 private:
  [[nodiscard]] bool own_part(const engine::RaycastHit& hit) const;
};
