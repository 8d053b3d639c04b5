/*
 * Calls Level_Win on the level controller each time a collider tagged body enters the trigger, and
 * does nothing more than log when no controller is set.
 */
#include "level/level_stage_controller.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "level/level_setup.h"

void level_stage_controller::on_trigger_enter(engine::Collider& other) {
  if (other.object().tag != "body") return;
  engine::log_info("Won");
  if (level_setup* l = controll.get()) l->Level_Win();
}
