#pragma once
// A propeller: while running, pulls the machine towards a fixed point of the scene like a
// spring anchored there.
#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "props/gear_controller.h"

class gear_propeller_controll : public gear_controller {
 public:
  float Move_Speed = 0.0f;       // editor: pull per unit of distance
  engine::Vec2 turnArround_Pos;  // editor: scene point
  bool Move_ = false;
  engine::Ref<engine::AudioSource> propeller_Sound;  // editor (may be absent)
  engine::Ref<engine::Animator> blades_Anim;         // editor (may be absent): the spin

  void item_Activate() override;
  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;
};
