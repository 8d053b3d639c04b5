/*
 * Turns the player's body entering the trigger into a lost level, handing level_setup the respawn
 * point as the place to revive.
 */
#include "level/dead_zone.h"

#include "bodies/Body_Controller.h"
#include "engine/core/dump_fields.h"
#include "engine/physics/collider.h"
#include "level/level_setup.h"

void dead_zone::on_trigger_enter(engine::Collider& other) {
  if (other.object().tag != "body") return;
  level_setup* l = level_setup::Instance();
  const engine::Object* at = respawn_position.get();
  if (!l || !at) return;
  // Enemies' parts are tagged "body" too: an enemy walking into a pit loses nothing.
  const Body_Controller* player = l->Level_Living.get();
  if (!player) return;
  // The collider may sit on a limb, so the search climbs the parents to the player's own object;
  // running out of parents means another body.
  const engine::Object* o = &other.object();
  while (o && o != &player->object()) o = o->parent();
  if (!o) return;
  l->Lost_By_DeadZone(at->position());
}

void dead_zone::dump_fields(engine::DumpFields& out) const {
  const engine::Object* at = respawn_position.get();
  out.field("respawn_position.x", at ? at->position().x : 0.0f);
  out.field("respawn_position.y", at ? at->position().y : 0.0f);
}
