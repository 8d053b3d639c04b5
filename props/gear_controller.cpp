/*
 * Shared behaviour of the machines: set_Prop stores the controller and wakes the bodies and
 * colliders, and both bombing and deletion end in Break_Prop, which goes through that controller.
 * Editor references that are gone are skipped. Derived machines take their push direction from
 * drive_direction.
 */
#include "props/gear_controller.h"

#include "engine/core/dump_fields.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "props/props_controller.h"
#include "sandbox/cam_controll.h"

void gear_controller::set_Prop(props_controller* controll) {
  controller = controll;
  if (engine::Rigidbody* body = rb.get()) body->set_kinematic(false);
  for (const auto& r : otherRB)
    if (engine::Rigidbody* body = r.get()) body->set_kinematic(false);
  for (const auto& c : coll)
    if (engine::Collider* col = c.get()) col->set_enabled(true);
  for (const auto& c : sprite_Coll)
    if (engine::Collider* col = c.get()) col->set_enabled(true);
}

void gear_controller::item_Bombed() {
  Break_Prop();
}

void gear_controller::item_Delete() {
  Break_Prop();
}

void gear_controller::Break_Prop() {
  if (props_controller* c = controller.get()) c->Destroy_Prop(this);
}

void gear_controller::item_DisableColl() {
  // The flag tells whether the solid parts are off now, so its old value is the new enabled state:
  // false switches them off and becomes true.
  const bool enable = is_DisableColl;
  for (const auto& c : sprite_Coll)
    if (engine::Collider* col = c.get()) col->set_enabled(enable);
  is_DisableColl = !is_DisableColl;
}

void gear_controller::on_collision_enter(const engine::Collision&) {
  if (!touch_Sound) return;
  const float now = engine::time().time();
  // The timer holds the end of the quiet time: a knock at 3.0 with a gap of 0.2 mutes contacts up
  // to and including 3.2.
  if (!(now > tmp_sound_timer)) return;
  cam_controll* cc = cam_controll::Instance();
  if (engine::AudioSource* music = cc ? cc->music() : nullptr)
    music->play_one_shot(touch_Sound, 1.0f);
  tmp_sound_timer = now + sounds_gap;
}

engine::Vec2 gear_controller::drive_direction() const {
  return engine::rotate({1.0f, 0.0f}, object().rotation());
}

void gear_controller::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("tmp_sound_timer", tmp_sound_timer);
}
