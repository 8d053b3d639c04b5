#include "props/Unit_Misc_controller.h"

#include "engine/core/dump_fields.h"
#include "engine/core/scene.h"
#include "props/breakable_common.h"
#include "props/props_controller.h"

void Unit_Misc_controller::set_Prop(props_controller* controll) {
  controller = controll;
  breakable::make_physical(rb.get(), coll.get(), sprite_Coll.get());
}

void Unit_Misc_controller::item_Bombed() {
  Break_Prop();
}

void Unit_Misc_controller::item_Delete() {
  item::item_Delete();
  breakable::leave(this, controller.get());
}

void Unit_Misc_controller::item_DisableColl() {
  if (engine::Collider* c = sprite_Coll.get()) c->set_enabled(is_DisableColl);
  is_DisableColl = !is_DisableColl;
}

void Unit_Misc_controller::Break_Prop() {
  if (is_broken) return;
  is_broken = true;
  breakable::play(break_Sound);
  breakable::leave(this, controller.get());
}

void Unit_Misc_controller::on_collision_enter(const engine::Collision& collision) {
  if (is_broken) return;
  if (BreakForce <= collision.relative_velocity.length()) {
    Break_Prop();
    return;
  }
  breakable::touch(touch_Sound, tmp_sound_timer, sounds_gap);
}

void Unit_Misc_controller::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("BreakForce", BreakForce);
  out.field("is_broken", is_broken);
}
