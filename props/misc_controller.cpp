#include "props/misc_controller.h"

#include "engine/core/dump_fields.h"
#include "engine/core/scene.h"
#include "props/Unit_Misc_controller.h"
#include "props/breakable_common.h"
#include "props/props_controller.h"

void misc_controller::Break_Prop() {
  if (!begin_break()) return;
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

void misc_controller::dump_fields(engine::DumpFields& out) const {
  breakable_prop::dump_fields(out);
  int waiting = 0;
  for (const engine::Ref<Unit_Misc_controller>& ref : Object_units)
    if (const Unit_Misc_controller* unit = ref.get(); unit && !unit->object().active_self())
      ++waiting;
  out.field("Object_units", waiting);
}
