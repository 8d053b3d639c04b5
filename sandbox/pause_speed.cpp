/*
 * Stops the clock and later restores its former scale; the open flag keeps a repeated open() from
 * saving zero as that scale.
 */
#include "sandbox/pause_speed.h"

#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

void pause_speed::open() {
  if (open_) return;
  engine::Time& t = engine::time();
  before_ = t.time_scale();
  open_ = true;
  t.set_time_scale(0.0f);
}

void pause_speed::close() {
  if (!open_) return;
  open_ = false;
  engine::time().set_time_scale(before_);
}
