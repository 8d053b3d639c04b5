/*
 * Runs an explosive from fuse to removal. Activation and a nearby blast both end in Bomb_Activate,
 * which sets the time that update waits for before calling Bomb_Go. The blast hits livings first,
 * swaps the sprite for the effect and then hits props. The object stays in the scene while the
 * effect plays, until Anim_Ended_ hands it to the props controller for destruction.
 */
#include "props/VFX_controller.h"

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"
#include "sandbox/cam_controll.h"

namespace {
void play_shared(const engine::AudioClip& clip, float volume) {
  if (!clip) return;
  cam_controll* cc = cam_controll::Instance();
  if (engine::AudioSource* music = cc ? cc->music() : nullptr) music->play_one_shot(clip, volume);
}
}  // namespace

void VFX_controller::set_Prop(props_controller* controll) {
  controller = controll;
  if (engine::Rigidbody* body = rb.get()) body->set_kinematic(false);
  if (engine::Collider* c = coll.get()) c->set_enabled(true);
  if (engine::Collider* c = propColl.get()) c->set_enabled(true);
}

void VFX_controller::item_Activate() {
  Bomb_Activate();
}

void VFX_controller::item_Bombed() {
  Bomb_Activate();
}

void VFX_controller::item_Delete() {
  item::item_Delete();
  if (props_controller* c = controller.get()) c->Destroy_Prop(this);
}

void VFX_controller::item_DisableColl() {
  // The flag is applied first and flipped afterwards, so successive calls alternate: if it is
  // true, this call enables the collider and the next one disables it.
  if (engine::Collider* c = propColl.get()) c->set_enabled(is_DisableColl);
  is_DisableColl = !is_DisableColl;
}

void VFX_controller::Bomb_Activate() {
  // Nothing here clears the flag again, so a second activation or another blast cannot restart the
  // fuse.
  if (is_Activated) return;
  is_Activated = true;
  // Lit at time 10 with a delay of 3, it explodes in the first update after 13. The comparison in
  // update is strict, so exactly 13 still waits.
  tmp_timer = engine::time().time() + activate_Delay;
  play_shared(activate_Sound, 1.0f);
  bomb_timer = true;
}

void VFX_controller::update() {
  if (!bomb_timer || engine::time().time() <= tmp_timer) return;
  Bomb_Go();
  bomb_timer = false;
}

void VFX_controller::Bomb_Go() {
  props_controller* props = controller.get();
  livings_controller* livings = props ? props->livings.get() : nullptr;
  if (livings)
    livings->apply_Bomb(bomb_Type, object().position(), Kill_Raduis);
  else
    engine::log_error("VFX_controller: no livings controller for the blast of ", object().name);
  if (engine::Object* s = sprite.get()) s->set_active(false);
  if (engine::Object* v = VFX_object.get()) v->set_active(true);
  // With its collider off and its body static, the explosive stays in place and out of contacts on
  // coll while the effect plays.
  if (engine::Collider* c = coll.get()) c->set_enabled(false);
  engine::Rigidbody* body = rb.get();
  if (body) body->set_body_type(engine::BodyType::Static);
  if (engine::Animator* anim = VFX_Anim.get()) {
    anim->set_enabled(true);
    anim->restart();
  }
  play_shared(Explosion_Sound, 1.0f);
  // A tumbled explosive is turned upright so that the effect plays unrotated.
  object().set_rotation(0.0f);
  // The blast on props is centred on the physics body when there is one, otherwise on the object.
  if (props)
    props->do_Bomb_Effect(bomb_Type, Kill_Raduis, body ? body->position() : object().position(),
                          this);
}

void VFX_controller::Anim_Ended_() {
  if (props_controller* c = controller.get()) c->Destroy_Prop(this);
}

void VFX_controller::on_collision_enter(const engine::Collision& collision) {
  if (!collision.object) return;
  if (collision.object->tag == "wall")
    play_shared(ground_Touch_Sound, 1.0f);
  else if (collision.object->tag == "bomb")
    play_shared(touchOther_Sound, engine::random().range(0.2f, 0.4f));
}

void VFX_controller::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("bomb_Type", bomb_Type);
  out.field("bomb_timer", bomb_timer);
  out.field("tmp_timer", tmp_timer);
}
