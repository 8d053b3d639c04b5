#pragma once
// A motor: while running, pushes the machine along its own x axis, but only while it is no
// higher than its ceiling.
#include "engine/audio/audio.h"
#include "props/gear_controller.h"

class gear_motorized_controll : public gear_controller {
 public:
  float Move_Speed = 0.0f;  // editor
  float Y_Height = 8.0f;    // editor
  bool Move_ = false;
  engine::Ref<engine::AudioSource> Motor_Sound;  // editor (may be absent)

  void item_Activate() override;
  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;
};
