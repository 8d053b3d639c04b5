#include "level/mouving_bar.h"

#include "engine/core/dump_fields.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

void mouving_bar::fixed_update() {
  // Turned through the body so contacts see the motion; standing riders are carried along.
  if (engine::Rigidbody* body = rb.get())
    body->move_rotation(body->rotation() + engine::time().fixed_delta_time() * Rot_Speed);
}

void mouving_bar::dump_fields(engine::DumpFields& out) const {
  out.field("Rot_Speed", Rot_Speed);
  const engine::Rigidbody* body = rb.get();
  out.field("rotation", body ? body->rotation() : 0.0f);
}
