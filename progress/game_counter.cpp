/*
 * Keeps the coin balance and level progress in one object that survives scene loads. Stored values
 * are read once, on enabling or at the first call that needs them, whichever comes first. A
 * balance passed to store_Coins reaches memory only after the store accepts it, while a newly
 * unlocked level is counted in memory before it is written. level_index picks the scene that
 * go_to_level opens.
 */
#include "progress/game_counter.h"

#include <limits>

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "progress/SaveDataController.h"

engine::SingleInstance<game_counter> game_counter::instance_;

game_counter* game_counter::Instance() {
  return instance_.get();
}

void game_counter::awake() {
  engine::runtime().target_frame_rate = 60;
  if (engine::find_objects_of_type<game_counter>(true).size() < 2) {
    engine::dont_destroy_on_load(object());
    return;
  }
  // The one from an earlier scene stays and keeps its state.
  duplicate_ = true;
  engine::destroy(object());
}

void game_counter::on_enable() {
  // awake has already marked a duplicate, so it neither loads nor writes a starting balance here.
  if (!duplicate_) load_data();
}

void game_counter::on_destroy() {
  // A duplicate going away must not clear the reference to the kept object.
  if (instance_.get() == this) instance_.reset();
}

void game_counter::load_data() {
  if (data_inited) return;
  data_inited = true;
  if (SaveDataController::GetCoinsDataCondition()) {
    game_coins = SaveDataController::GetCoinsData();
  } else if (!SaveDataController::SetCoinsData(game_coins)) {
    engine::log_error("game_counter: the starting balance could not be stored");
  }
  levels = SaveDataController::GetLevelData();
}

int game_counter::Coins() {
  load_data();
  return game_coins;
}

int game_counter::game_levels() {
  load_data();
  return levels;
}

bool game_counter::store_Coins(int value) {
  load_data();
  if (!SaveDataController::SetCoinsData(value)) {
    engine::log_error("game_counter: the balance ", value, " could not be stored; it stays ",
                      game_coins);
    return false;
  }
  game_coins = value;
  return true;
}

int game_counter::add_saturated(int a, int b) {
  constexpr int hi = std::numeric_limits<int>::max();
  constexpr int lo = std::numeric_limits<int>::min();
  // The room left is tested by subtraction because a + b itself could overflow. With b = 5 and a =
  // hi - 3, a exceeds hi - 5 and the result is hi.
  if (b > 0 && a > hi - b) return hi;
  if (b < 0 && a < lo - b) return lo;
  return a + b;
}

void game_counter::add_level() {
  load_data();
  const int next = add_saturated(level_index, 1);
  // Only reaching the first locked index unlocks: level_index 1 with levels 2 gives next 2, and
  // levels becomes 3. Replaying level 0 gives next 1 and unlocks nothing. The second test stops
  // this growth at 5.
  if (next == levels && levels <= 4) {
    levels = levels + 1;
    if (!SaveDataController::SetLevelData(levels))
      engine::log_error("game_counter: the level progress could not be stored");
  }
  level_index = next;
}

void game_counter::go_to_level() {
  load_data();
  // Open indexes run from 0 to levels - 1. With an offset of 5, index 2 loads scene 7; an index
  // outside the range loads scene 0.
  if (level_index >= 0 && level_index < levels)
    engine::load_scene(Levels_Offset + level_index);
  else
    engine::load_scene(0);
}

void game_counter::dump_fields(engine::DumpFields& out) const {
  out.field("game_coins", game_coins);
  out.field("reward_coins_amount", reward_coins_amount);
  out.field("data_inited", data_inited);
  out.field("Levels_Offset", Levels_Offset);
  out.field("level_index", level_index);
  out.field("levels", levels);
}
