/*
 * Compares the lock with the button every frame and switches it only when the two disagree, so a
 * settled state costs no set_active call.
 */
#include "level/lock_badge.h"

void lock_badge::update() {
  const engine::ui::Button* b = button.get();
  engine::Object* l = lock.get();
  if (!b || !l) return;
  if (l->active_self() == b->interactable) l->set_active(!b->interactable);
}
