/*
 * Shared handling for one-body props: set_Prop enables physics, a blast goes through the kind's
 * own Break_Prop, and deletion bypasses it to remove the prop whole.
 */
#include "props/loose_prop.h"

#include "props/breakable_common.h"
#include "props/props_controller.h"

void loose_prop::set_Prop(props_controller* controll) {
  controller = controll;
  breakable::make_physical(rb.get(), coll.get(), sprite_Coll.get());
}

void loose_prop::item_Bombed() {
  Break_Prop();
}

void loose_prop::item_Delete() {
  item::item_Delete();
  breakable::leave(this, controller.get());
}

void loose_prop::item_DisableColl() {
  if (engine::Collider* c = sprite_Coll.get()) c->set_enabled(is_DisableColl);
  is_DisableColl = !is_DisableColl;
}
