#pragma once
// The progress object that outlives scene loads: the coin balance and the level progress in
// memory, loaded lazily from the stored settings and written through on every change.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

class game_counter : public engine::Component {
 public:
  int game_coins = 1;           // scene
  int reward_coins_amount = 5;  // scene
  bool data_inited = false;
  int Levels_Offset = 5;  // scene
  int level_index = 0;
  int levels = 1;

  /// The progress object of the loaded scenes (found and kept when none is kept), or nullptr.
  static game_counter* Instance();

  /// Balance, loading the stored values first if needed.
  [[nodiscard]] int Coins();
  /// Sets the balance in memory only.
  void Coins(int value) { game_coins = value; }
  /// Unlocked levels, loading the stored values first if needed.
  [[nodiscard]] int game_levels();
  /// Moves on to the level after `level_index`, unlocking it first when it was locked.
  void add_level();
  /// Stores the unlock that winning level `level_index` earns, at the moment of the win, so
  /// leaving the level any other way keeps it; `add_level` after it only moves on.
  void unlock_next_level();
  void set_Level_index(int ll) { level_index = ll; }
  void go_to_level();
  /// Loads the stored values once (the first reader does it).
  void load_data();

  /// Stores a new balance and, only when the store took it, makes it the balance in memory.
  /// False (and the balance unchanged) when the write failed.
  bool store_Coins(int value);
  /// a + b held inside the int range instead of wrapping.
  [[nodiscard]] static int add_saturated(int a, int b);

  void awake() override;
  void on_enable() override;
  void on_destroy() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "game_counter"; }

 private:
  bool duplicate_ = false;
  static engine::SingleInstance<game_counter> instance_;
};
