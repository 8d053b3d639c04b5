#pragma once
// A thruster: while running, pushes the machine along its own x axis at any height, roaring
// and with its flame lit.
#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "props/gear_controller.h"

class gear_thruster_controll : public gear_controller {
 public:
  float Thruster_Speed = 0.0f;  // editor
  bool Move_ = false;
  engine::Ref<engine::AudioSource> thruster_Sound;  // editor
  engine::Ref<engine::ParticleEmitter> FireEffect;  // editor

  void item_Activate() override;
  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;
};
