/*
 * Activation toggles Move_, and while it is set each physics step pulls the machine towards its
 * anchor point.
 */
#include "props/gear_propeller_controll.h"

#include "engine/core/dump_fields.h"
#include "engine/core/object.h"

void gear_propeller_controll::item_Activate() {
  const bool on = !is_Activated;
  Move_ = on;
  is_Activated = on;
}

void gear_propeller_controll::fixed_update() {
  if (!Move_) return;
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  // The force grows with distance: 3 units away at Move_Speed 2 gives 6, and at the anchor it is
  // zero.
  body->add_force((turnArround_Pos - object().position()) * Move_Speed);
}

void gear_propeller_controll::dump_fields(engine::DumpFields& out) const {
  gear_controller::dump_fields(out);
  out.field("Move_Speed", Move_Speed);
  out.field("turnArround_Pos.x", turnArround_Pos.x);
  out.field("turnArround_Pos.y", turnArround_Pos.y);
  out.field("Move_", Move_);
}
