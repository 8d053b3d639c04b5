/*
 * Breaks a piece at most once, then removes it.
 */
#include "props/Unit_Misc_controller.h"

#include "props/breakable_common.h"

void Unit_Misc_controller::Break_Prop() {
  if (!begin_break()) return;
  breakable::leave(this, controller.get());
}
