#pragma once
// An explosive: lit by activation or by another blast, it explodes when its fuse has burnt,
// blasting livings and props, and removes itself when its explosion animation ends.
#include "bodies/item.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"

class VFX_controller : public item {
 public:
  engine::Ref<engine::Collider> coll;      // editor
  engine::Ref<engine::Animator> VFX_Anim;  // editor: its end calls Anim_Ended_
  engine::Ref<engine::Collider> propColl;  // editor
  engine::AudioClip ground_Touch_Sound;    // editor
  engine::AudioClip Explosion_Sound;       // editor
  engine::AudioClip touchOther_Sound;      // editor
  engine::AudioClip activate_Sound;        // editor
  engine::Ref<engine::Object> VFX_object;  // editor: hidden until the blast
  float activate_Delay = 0.0f;             // editor: the fuse
  int bomb_Type = 0;                       // editor: -1 atomic, 0..3 ranged
  float Kill_Raduis = 1.0f;                // editor
  engine::Ref<engine::Object> sprite;      // editor: hidden at the blast
  float tmp_timer = 0.0f;
  bool bomb_timer = false;
  engine::Ref<props_controller> controller;

  void set_Prop(props_controller* controll) override;
  void item_Activate() override;
  void item_Bombed() override;
  void item_Delete() override;
  void item_DisableColl() override;

  /// Lights the fuse once; a lit or exploded explosive ignores it.
  void Bomb_Activate();
  /// The blast.
  void Bomb_Go();
  /// End of the explosion animation: the explosive leaves the scene.
  void Anim_Ended_();

  void update() override;
  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;
};
