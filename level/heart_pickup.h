#pragma once
// A heart standing in a level: the player's touch restores health once.
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"

class heart_pickup : public engine::Component {
 public:
  int Health_heal = 3;           // scene
  engine::AudioClip heal_Sound;  // scene

  /// Given out already: a second touch in the same step gives nothing.
  bool used = false;

  void on_trigger_enter(engine::Collider& other) override;
  void dump_fields(engine::DumpFields& out) const override;
};
