/*
 * Moves a sword between two states: loose, with a dynamic body and a solid blade, and stuck,
 * kinematic under a body segment with the blade as a trigger. The sword_part decides when: it
 * registers through set_sword_part, calls Fix_Joint as the blade hits a segment and re_set_knife
 * when the blade leaves or is let go. Contact sounds run apart from this, on three clocks.
 */
#include "props/swords_controller.h"

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "props/props_controller.h"
#include "props/sword_part.h"
#include "sandbox/cam_controll.h"

namespace {
void switch_on(const engine::Ref<engine::Collider>& c, bool on) {
  if (engine::Collider* col = c.get()) col->set_enabled(on);
}
}  // namespace

void swords_controller::set_Prop(props_controller* controll) {
  controller = controll;
  if (engine::Rigidbody* body = rb.get()) body->set_kinematic(false);
  switch_on(coll, true);
  switch_on(swordColl, true);
  switch_on(HiltColl, true);
}

void swords_controller::item_Delete() {
  item::item_Delete();
  if (props_controller* c = controller.get()) c->Destroy_Prop(this);
}

// The flag is read before it flips: at false the blade and hilt go off and it turns true, so the
// next call switches them on again. coll is left alone.
void swords_controller::item_DisableColl() {
  switch_on(swordColl, is_DisableColl);
  switch_on(HiltColl, is_DisableColl);
  is_DisableColl = !is_DisableColl;
}

void swords_controller::item_Activate() {}

void swords_controller::set_sword_part(sword_part* sp) {
  s_part = sp;
}

void swords_controller::Fix_Joint(engine::Object* join) {
  if (!join) return;
  object().set_parent(join, true);
  if (engine::Rigidbody* body = rb.get()) {
    body->set_kinematic(true);
    // At rest, a kinematic body rides with the object it hangs under.
    body->set_velocity({0.0f, 0.0f});
    body->set_angular_velocity(0.0f);
  }
  if (engine::Collider* blade = swordColl.get()) blade->set_trigger(true);
}

// Undoes Fix_Joint. It leaves is_Fixed alone: sword_part clears that after the call. Without a
// props controller the sword gets a null parent.
void swords_controller::re_set_knife() {
  engine::Object* home = nullptr;
  if (props_controller* c = controller.get()) home = &c->object();
  object().set_parent(home, true);
  if (engine::Rigidbody* body = rb.get()) {
    body->set_kinematic(false);
    body->wake_up();
  }
  if (engine::Collider* blade = swordColl.get()) blade->set_trigger(false);
}

void swords_controller::on_collision_enter(const engine::Collision& collision) {
  if (!collision.object) return;
  const std::string& tag = collision.object->tag;
  const engine::AudioClip* clip = &OthersTouch;
  float* until = &last_hilt_sound;
  if (tag == "sword") {
    clip = &OtherSword_Sound;
    until = &last_sword_sound;
  } else if (tag == "hilt") {
    clip = &Ground_Sound;
    until = &last_ground_sound;
  }
  const float now = engine::time().time();
  // The clock holds the end of the silence, not the last sound: a contact at 5.0 sets 6.0, so one
  // at 5.4 is mute and one at 6.1 plays.
  if (now <= *until) return;
  *until = now + min_sound_gap;
  cam_controll* cc = cam_controll::Instance();
  engine::AudioSource* music = cc ? cc->music() : nullptr;
  if (music && *clip) music->play_one_shot(*clip, engine::random().range(0.2f, 0.4f));
}

void swords_controller::on_collision_exit(const engine::Collision& collision) {
  if (!collision.object || collision.object->tag != "body") return;
  // The blade turning into a trigger ends its solid contact with the segment it entered:
  // that is not the blade coming out, the trigger's own leave event tells that.
  if (collision.own_collider && collision.own_collider == swordColl.get() &&
      collision.own_collider->is_trigger())
    return;
  // check_Exit2d ignores colliders other than the one the blade is stuck in, so brushing off
  // another segment frees nothing.
  if (sword_part* blade = s_part.get()) blade->check_Exit2d(collision.collider);
}

void swords_controller::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  const sword_part* blade = s_part.get();
  out.field("is_Fixed", blade != nullptr && blade->is_Fixed);
}
