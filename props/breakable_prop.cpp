/*
 * Decides whether an impact breaks a prop or only makes it sound. Derived classes call begin_break
 * first in Break_Prop and stop when it returns false.
 */
#include "props/breakable_prop.h"

#include "engine/core/dump_fields.h"
#include "props/breakable_common.h"

bool breakable_prop::begin_break() {
  if (is_broken) return false;
  is_broken = true;
  breakable::play(break_Sound);
  return true;
}

void breakable_prop::on_collision_enter(const engine::Collision& collision) {
  if (is_broken) return;
  // At the default BreakForce of 10, a relative speed of 10 breaks the prop and 9.9 plays the
  // touch sound.
  if (BreakForce <= collision.relative_velocity.length()) {
    Break_Prop();
    return;
  }
  breakable::touch(touch_Sound, tmp_sound_timer, sounds_gap);
}

void breakable_prop::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("BreakForce", BreakForce);
  out.field("is_broken", is_broken);
}
