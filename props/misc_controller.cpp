#include "props/misc_controller.h"

#include "engine/core/dump_fields.h"
#include "engine/core/scene.h"
#include "props/Unit_Misc_controller.h"
#include "props/breakable_common.h"
#include "props/props_controller.h"

void misc_controller::set_Prop(props_controller* controll) {
  controller = controll;
  breakable::make_physical(rb.get(), coll.get(), sprite_Coll.get());
}

void misc_controller::item_Bombed() {
  Break_Prop();
}

void misc_controller::item_Delete() {
  item::item_Delete();
  breakable::leave(this, controller.get());
}

void misc_controller::item_DisableColl() {
  if (engine::Collider* c = sprite_Coll.get()) c->set_enabled(is_DisableColl);
  is_DisableColl = !is_DisableColl;
}

void misc_controller::Break_Prop() {
  if (is_broken) return;
  is_broken = true;
  breakable::play(break_Sound);
  // The whole prop leaves the world now, so the pieces it held are not thrown out of it by
  // its shape during the rest of the frame.
  for (engine::Collider* c : object().get_components<engine::Collider>()) c->set_enabled(false);
  props_controller* pc = controller.get();
  if (pc) {
    for (const engine::Ref<Unit_Misc_controller>& ref : Object_units) {
      Unit_Misc_controller* unit = ref.get();
      if (!unit || unit->object().is_destroying()) continue;
      pc->Add_Unit_Prop(unit);
    }
  }
  breakable::leave(this, pc);
}

void misc_controller::on_collision_enter(const engine::Collision& collision) {
  if (is_broken) return;
  if (BreakForce <= collision.relative_velocity.length()) {
    Break_Prop();
    return;
  }
  breakable::touch(touch_Sound, tmp_sound_timer, sounds_gap);
}

void misc_controller::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("BreakForce", BreakForce);
  out.field("is_broken", is_broken);
  int waiting = 0;
  for (const engine::Ref<Unit_Misc_controller>& ref : Object_units)
    if (const Unit_Misc_controller* unit = ref.get(); unit && !unit->object().active_self())
      ++waiting;
  out.field("Object_units", waiting);
}
