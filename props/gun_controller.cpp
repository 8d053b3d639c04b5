/*
 * Fires instant shots, one per activation, and repeats them from fixed_update while both is_Auto
 * and is_Activated are set. Each shot plays the flash, casts a ray from the muzzle and passes the
 * push to a body segment through bullet_call. Shots and contact knocks share the camera
 * controller's audio source and stay silent without it.
 */
#include "props/gun_controller.h"

#include <cmath>

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "props/props_controller.h"
#include "sandbox/cam_controll.h"

namespace {
// A reduced muzzle flash: this share of its sparks, as short-lived and as faint.
constexpr float kReducedFlash = 0.4f;
engine::AudioSource* shared_music() {
  cam_controll* cc = cam_controll::Instance();
  return cc ? cc->music() : nullptr;
}
}  // namespace

void gun_controller::set_Prop(props_controller* controll) {
  controller = controll;
  if (engine::Rigidbody* body = rb.get()) body->set_kinematic(false);
  if (engine::Collider* c = coll.get()) c->set_enabled(true);
  if (engine::Collider* c = sprite_Coll.get()) c->set_enabled(true);
}

void gun_controller::item_Activate() {
  Fire_Bullet();
  // The shot above comes with every activation, including the one that stops automatic fire.
  if (!is_Auto) return;
  is_Activated = !is_Activated;
  // The first repeat waits a full interval, since one shot has just been fired.
  if (is_Activated) tmp_Auto_Counter = engine::time().time() + Auto_Fire_Evry;
}

void gun_controller::item_Auto() {
  item::item_Auto();
  // Leaving automatic mode also stops the running fire, so switching the mode back on does not
  // resume shooting by itself.
  if (is_Auto && is_Activated) is_Activated = false;
  is_Auto = !is_Auto;
}

void gun_controller::item_DisableColl() {
  if (engine::Collider* c = sprite_Coll.get()) c->set_enabled(is_DisableColl);
  is_DisableColl = !is_DisableColl;
}

void gun_controller::item_Delete() {
  item::item_Delete();
  if (props_controller* c = controller.get()) c->Destroy_Prop(this);
}

void gun_controller::Fire_Bullet() {
  if (engine::ParticleEmitter* flash = fire_effect.get())
    flash->play(engine::settings().flashes_reduced() ? kReducedFlash : 1.0f);
  fire_a_Raycast();
  if (engine::AudioSource* music = shared_music(); music && gunShot_sound)
    music->play_one_shot(gunShot_sound, engine::random().range(0.4f, 0.6f));
}

void gun_controller::fire_a_Raycast() {
  engine::Object* muzzle = fire_From.get();
  if (!muzzle) {
    engine::log_error("gun_controller: no muzzle (fire_From) on ", object().name);
    return;
  }
  // Rotation only: a gun mirrored by its scale still fires along its rotated +x.
  const float a = muzzle->rotation() * 3.14159265358979f / 180.0f;
  const engine::Vec2 d{std::cos(a), std::sin(a)};
  // A mirrored gun has its muzzle behind it: the ray passes through the gun's own parts.
  engine::Vec2 from = muzzle->position();
  engine::RaycastHit hit;
  // At most four casts: if all of them meet the gun's own parts, the hit is left empty and the
  // shot strikes nothing.
  for (int tries = 0; tries < 4; ++tries) {
    hit = engine::physics().raycast(from, d);
    if (!hit || !own_part(hit)) break;
    // Restarts just past the surface that was hit, so the next cast does not meet the same point
    // again.
    from = hit.point + d * 0.02f;
    hit = {};
  }
  if (!hit) return;
  // A segment's tag and item are looked up on the object that owns the rigidbody; a hit without a
  // body falls back to the hit object.
  engine::Object* target = hit.rigidbody ? &hit.rigidbody->object() : hit.object;
  if (!target) return;
  engine::log_info(target->tag);
  if (target->tag != "body") return;
  if (item* segment = target->get_component<item>()) segment->bullet_call(pushForce, hit.point);
}

bool gun_controller::own_part(const engine::RaycastHit& hit) const {
  const engine::Rigidbody* own = rb.get();
  // Without a body of its own the gun owns nothing; otherwise a null would match every hit on
  // bodiless scenery.
  return own != nullptr && hit.rigidbody == own;
}

void gun_controller::fixed_update() {
  if (!(is_Auto && is_Activated)) return;
  const float now = engine::time().time();
  if (now <= tmp_Auto_Counter) return;
  Fire_Bullet();
  // Counted from this step rather than from the due time, so a late step delays later shots
  // instead of causing a burst.
  tmp_Auto_Counter = now + Auto_Fire_Evry;
}

void gun_controller::on_collision_enter(const engine::Collision&) {
  const float now = engine::time().time();
  if (now <= last_touchSound) return;
  last_touchSound = now + sounds_gap;
  if (engine::AudioSource* music = shared_music(); music && Gun_Touched)
    music->play_one_shot(Gun_Touched, 1.0f);
}

void gun_controller::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("tmp_Auto_Counter", tmp_Auto_Counter);
}
