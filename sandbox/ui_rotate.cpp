/*
 * Turns the control by 90 degrees times rotate_speed per second, so speed 2 gives 90 degrees in
 * half a second.
 */
#include "sandbox/ui_rotate.h"

#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

void ui_rotate::update() {
  if (!rotate) return;
  engine::ui::Rect* r = self.get();
  if (!r) return;
  engine::Object& o = r->object();
  o.set_local_rotation(o.local_rotation() + 90.0f * rotate_speed * engine::time().delta_time());
}
