/*
 * Asks the registered level_player_source afresh on each call and caches no body.
 */
#include "level/level_player.h"

#include "engine/core/instance.h"

namespace {
engine::SingleInstance<level_player_source> source;
}

Body_Controller* level_player() {
  level_player_source* s = source.get();
  return s ? s->player_body() : nullptr;
}
