/*
 * Activation toggles the motor and its sound; while Move_ is set, each physics step adds a force
 * along the machine's rotated x axis.
 */
#include "props/gear_motorized_controll.h"

#include "engine/core/dump_fields.h"
#include "engine/core/object.h"

void gear_motorized_controll::item_Activate() {
  const bool on = !is_Activated;
  if (engine::AudioSource* s = Motor_Sound.get()) {
    if (on)
      s->play();
    else
      s->stop();
  }
  Move_ = on;
  is_Activated = on;
}

void gear_motorized_controll::fixed_update() {
  if (!Move_) return;
  engine::Rigidbody* body = rb.get();
  // Above the ceiling only the push stops; Move_ stays set, so it resumes once the machine sinks
  // back.
  if (!body || object().position().y > Y_Height) return;
  body->add_force(drive_direction() * Move_Speed);
}

void gear_motorized_controll::dump_fields(engine::DumpFields& out) const {
  gear_controller::dump_fields(out);
  out.field("Move_Speed", Move_Speed);
  out.field("Y_Height", Y_Height);
  out.field("Move_", Move_);
}
