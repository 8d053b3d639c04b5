/*
 * Turns a loose garment into worn clothing when it touches a body. The touched segment decides
 * whether it accepts the clothes; on success the body records them and the loose prop is removed.
 * Other contacts only play the touch sound.
 */
#include "props/clothe_controller.h"

#include "bodies/Body_Controller.h"
#include "bodies/body_segment.h"
#include "engine/core/dump_fields.h"
#include "engine/core/object.h"
#include "props/breakable_common.h"
#include "props/props_controller.h"

void clothe_controller::Break_Prop() {
  breakable::leave(this, controller.get());
}

void clothe_controller::on_collision_enter(const engine::Collision& collision) {
  engine::Object* other = collision.object;
  if (other && other->tag == "body" && !did_wear) {
    item* segment = other->get_component<item>();
    if (!segment) return;
    // Once worn the pieces hang on the body; a prop already leaving is not worn twice.
    if (object().is_destroying()) return;
    Wear_On(*segment, true);
    return;
  }
  breakable::touch(touch_Sound, tmp_sound_timer, sounds_gap);
}

bool clothe_controller::Wear_On(item& segment, bool with_sound) {
  auto* part = dynamic_cast<body_segment*>(&segment);
  Body_Controller* body = part ? part->controller.get() : nullptr;
  // A refusal leaves did_wear false, so a later contact can try again.
  did_wear = segment.Apply_Clothes(clothes_Object.get(), clothe_type, is_Shield);
  if (!did_wear) return false;
  // The record uses this object's name and must come before leave, which gives the prop up for
  // destruction. A segment that is not a body_segment is dressed without a record.
  if (body) body->record_Worn(object().name, clothe_type, &segment.object());
  if (with_sound) breakable::play(Wear_Clothe_Sound);
  breakable::leave(this, controller.get());
  return true;
}

void clothe_controller::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("clothe_type", clothe_type);
  out.field("is_Shield", is_Shield);
  out.field("did_wear", did_wear);
}
