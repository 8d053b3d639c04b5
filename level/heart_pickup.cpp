/*
 * Heals the level's player when a collider tagged "body" first touches the heart, plays the heal
 * sound and deactivates the object.
 */
#include "level/heart_pickup.h"

#include "bodies/Body_Controller.h"
#include "engine/core/dump_fields.h"
#include "engine/core/object.h"
#include "level/level_player.h"
#include "sandbox/cam_controll.h"

void heart_pickup::on_trigger_enter(engine::Collider& other) {
  if (used || other.object().tag != "body") return;
  // Set first, so the heart is spent even without a sound source or a player to heal.
  used = true;
  cam_controll* cc = cam_controll::Instance();
  if (engine::AudioSource* music = cc ? cc->music() : nullptr; music && !heal_Sound.empty())
    music->play_one_shot(heal_Sound, 1.0f);
  if (Body_Controller* player = level_player()) player->Heal_Player(Health_heal);
  object().set_active(false);
}

void heart_pickup::dump_fields(engine::DumpFields& out) const {
  out.field("Health_heal", Health_heal);
  out.field("used", used);
}
