/*
 * Holds the steps that several kinds of prop share: becoming physical, sounding through the camera
 * controller's source, and leaving the scene. The functions keep no state, so the caller owns the
 * cool-down timer that touch updates.
 */
#include "props/breakable_common.h"

#include "bodies/item.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "props/props_controller.h"
#include "sandbox/cam_controll.h"

namespace breakable {

void make_physical(engine::Rigidbody* rb, engine::Collider* coll, engine::Collider* sprite_Coll) {
  if (rb) rb->set_kinematic(false);
  if (coll) coll->set_enabled(true);
  if (sprite_Coll) sprite_Coll->set_enabled(true);
}

void play(const engine::AudioClip& clip) {
  if (clip.empty()) return;
  cam_controll* cc = cam_controll::Instance();
  if (engine::AudioSource* music = cc ? cc->music() : nullptr) music->play_one_shot(clip, 1.0f);
}

void touch(const engine::AudioClip& clip, float& timer, float gap) {
  if (clip.empty()) return;
  const float now = engine::time().time();
  // A sound at time 5.0 with a gap of 0.1 sets timer to 5.1, so a contact at 5.05 is silent and
  // does not extend the wait.
  if (!(now > timer)) return;
  play(clip);
  timer = now + gap;
}

void leave(item* prop, props_controller* controller) {
  if (!prop) return;
  if (controller)
    controller->Destroy_Prop(prop);
  else
    engine::destroy(prop->object());
}

}  // namespace breakable
