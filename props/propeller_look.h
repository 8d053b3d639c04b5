#pragma once
// What a running propeller looks and sounds like: the rotor spins and the blades whir while the
// machine is switched on. Kept apart from the machine, which only pulls.
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

class gear_propeller_controll;

class propeller_look : public engine::Component {
 public:
  engine::Ref<gear_propeller_controll> propeller;
  engine::Ref<engine::Animator> rotor;     // the spin, idle while the machine is off
  engine::Ref<engine::AudioSource> whirr;  // looping blade sound

  void update() override;

 private:
  bool shown_running_ = false;
};
