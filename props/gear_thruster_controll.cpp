/*
 * Activation toggles sound, flame and Move_ together, and fixed_update then pushes along the
 * rotated x axis on each physics step while Move_ is set. Sound and flame are optional: a missing
 * one does not keep the thruster from running.
 */
#include "props/gear_thruster_controll.h"

#include "engine/core/dump_fields.h"
#include "engine/core/object.h"

void gear_thruster_controll::item_Activate() {
  const bool on = !is_Activated;
  engine::AudioSource* sound = thruster_Sound.get();
  engine::ParticleEmitter* flame = FireEffect.get();
  if (on) {
    if (sound) sound->play();
    if (flame) flame->play();
  } else {
    if (sound) sound->stop();
    if (flame) flame->stop();
  }
  Move_ = on;
  is_Activated = on;
}

void gear_thruster_controll::fixed_update() {
  if (!Move_) return;
  if (engine::Rigidbody* body = rb.get()) body->add_force(drive_direction() * Thruster_Speed);
}

void gear_thruster_controll::dump_fields(engine::DumpFields& out) const {
  gear_controller::dump_fields(out);
  out.field("Thruster_Speed", Thruster_Speed);
  out.field("Move_", Move_);
}
