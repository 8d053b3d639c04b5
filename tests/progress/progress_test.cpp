// Stored progress: the keys, the first run, the level rules, the single progress object, and
// a balance that saturates.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "progress/Ads_Controller.h"
#include "progress/SaveDataController.h"
#include "progress/game_counter.h"
#include "tests/progress/progress_fixture.h"

namespace {

// The stored format: a store written by an earlier run is read through exactly these keys.
TEST(SaveData, ReadsAndWritesTheStoredKeys) {
  engine::testing::Harness h;
  // The keys are spelled out here rather than taken from SaveDataController, so changing one in
  // the class fails this test instead of silently losing saved progress. Position i is the key of
  // living item i.
  const char* living_keys[] = {"frfFE77V", "fzeNfeZENN", "fEB88880",  "fdvGEvv",
                               "f009B88",  "fdG888zz88", "f00BUEz88", "BUIGz88"};
  for (int i = 0; i < 8; ++i) {
    // Checking before and after each write shows that every index has a key of its own: if two
    // shared one, the second would already read as bought.
    EXPECT_FALSE(SaveDataController::Get_Living_item_Data(i)) << i;
    h.store().set(living_keys[i], 1);
    EXPECT_TRUE(SaveDataController::Get_Living_item_Data(i)) << i;
  }
  // With nothing stored the balance reads as 0, so only the separate condition tells a first run
  // from a player who has spent everything.
  EXPECT_FALSE(SaveDataController::GetCoinsDataCondition());
  EXPECT_EQ(SaveDataController::GetCoinsData(), 0);
  h.store().set("Ci888", 37);
  EXPECT_TRUE(SaveDataController::GetCoinsDataCondition());
  EXPECT_EQ(SaveDataController::GetCoinsData(), 37);
  // A missing level count reads as 1, not 0, so the first level is open from the start.
  EXPECT_EQ(SaveDataController::GetLevelData(), 1);
  h.store().set("4AF77f0u9", 4);
  EXPECT_EQ(SaveDataController::GetLevelData(), 4);
  EXPECT_FALSE(SaveDataController::Get_Is_TuTo_Done_Data());
  EXPECT_TRUE(SaveDataController::Set_Is_TuTo_Done_Data(true));
  EXPECT_EQ(h.store().get("Lgg00", -1), 1);
  EXPECT_TRUE(SaveDataController::Set_Is_TuTo_Done_Data(false));
  // Clearing the flag writes 0 and does not remove the key; the fallback of -1 would show a
  // missing one.
  EXPECT_EQ(h.store().get("Lgg00", -1), 0);
}

TEST(SaveData, LivingIndexOutsideTheTableIsLockedAndNeverWritten) {
  engine::testing::Harness h;
  // The table has eight entries, so 8 is the first index past its end. The int extremes would
  // expose a check that does arithmetic on the index before comparing it.
  for (int index : {8, 9, -1, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(SaveDataController::Save_Buy_Living_Item(index)) << index;
    // Nor is the payment for it.
    EXPECT_FALSE(SaveDataController::Save_Buy_Living_Item_With_Coins(index, 3)) << index;
    EXPECT_FALSE(SaveDataController::Get_Living_item_Data(index)) << index;
  }
  // The whole store must be empty, which also covers the balance of 3 passed along with each
  // refused item.
  EXPECT_TRUE(h.store().all().empty());
  EXPECT_TRUE(SaveDataController::Save_Buy_Living_Item(7));
  EXPECT_EQ(h.store().get("BUIGz88", 0), 1);
  // The second argument is the new balance, not the price: nothing was stored under the coin key
  // before, and 3 is there afterwards.
  EXPECT_TRUE(SaveDataController::Save_Buy_Living_Item_With_Coins(6, 3));
  EXPECT_EQ(h.store().get("f00BUEz88", 0), 1);
  EXPECT_EQ(h.store().get("Ci888", -1), 3);
}

TEST(GameCounter, FirstRunStoresTheDeclaredBalanceAtOnce) {
  for (int declared : {1, 25}) {
    engine::testing::Harness h;
    engine::Object& o = h.create("game_counter");
    // The object is inactive while game_coins is set, because start-up is what copies the declared
    // balance to the store. The missing key just before activation shows that adding the component
    // alone writes nothing.
    o.set_active(false);
    auto& gc = o.add_component<game_counter>();
    gc.game_coins = declared;
    EXPECT_FALSE(h.store().has("Ci888"));
    o.set_active(true);
    EXPECT_TRUE(gc.data_inited);
    EXPECT_EQ(h.store().get("Ci888", -1), declared);
    EXPECT_EQ(gc.Coins(), declared);
    EXPECT_EQ(gc.game_levels(), 1);
    EXPECT_EQ(h.runtime().target_frame_rate, 60);
  }
}

TEST(GameCounter, LaterRunReadsTheStoredValues) {
  engine::testing::Harness h;
  h.store().set("Ci888", 140);
  h.store().set("4AF77f0u9", 3);
  auto& gc = h.create("game_counter").add_component<game_counter>();
  EXPECT_EQ(gc.Coins(), 140);
  EXPECT_EQ(gc.game_levels(), 3);
  gc.Coins(9);  // memory only
  EXPECT_EQ(h.store().get("Ci888", 0), 140);
}

// Here levels is the count of unlocked levels and level_index the zero-based level just won; the
// want fields hold the state after add_level.
struct LevelCase {
  const char* name;
  int levels, level_index;
  int want_levels, want_index;
  int want_stored;  // under the level key afterwards
  int want_scene;   // after go_to_level, with Levels_Offset 5
};

// A win moves level_index on by one, and raises levels only if the highest unlocked level was won,
// up to five. Then go_to_level opens scene 5 + level_index if that index is below levels, and
// scene 0 otherwise. Winning index 2 of three gives levels 4, index 3 and scene 8; winning index 4
// of five gives index 5, which is not below 5, so the start menu opens.
TEST(GameCounter, LevelProgressRules) {
  const LevelCase cases[] = {
      {"first win", 1, 0, 2, 1, 2, 6},
      {"fifth level", 5, 4, 5, 5, 5, 0},
      {"earlier level", 3, 0, 3, 1, 3, 6},
      {"win of the highest of three", 3, 2, 4, 3, 4, 8},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::Harness h;
    for (int s : {0, 5, 6, 7, 8, 9}) h.runtime().register_scene(s, [](engine::Scene&) {});
    // No case expects scene 9, so the final index can only come from go_to_level.
    h.runtime().load_scene(9);
    // The first case leaves the store empty, so it also covers the default of one level and shows
    // that add_level writes the new count.
    if (c.levels > 1) h.store().set("4AF77f0u9", c.levels);
    auto& gc = h.create("game_counter").add_component<game_counter>();
    gc.level_index = c.level_index;
    gc.add_level();
    EXPECT_EQ(gc.levels, c.want_levels);
    EXPECT_EQ(gc.level_index, c.want_index);
    EXPECT_EQ(h.store().get("4AF77f0u9", -1), c.want_stored);
    gc.go_to_level();
    EXPECT_EQ(h.runtime().scene_index(), c.want_scene);
  }
}

TEST(GameCounter, ChoosingALockedLevelOpensTheStartMenu) {
  engine::testing::Harness h;
  for (int s : {0, 5, 6, 9}) h.runtime().register_scene(s, [](engine::Scene&) {});
  h.runtime().load_scene(9);
  h.store().set("4AF77f0u9", 2);
  auto& gc = h.create("game_counter").add_component<game_counter>();
  // With two levels unlocked the valid indices are 0 and 1. Here 2 is the first locked one, 4 lies
  // further out and -1 lies below the range.
  for (int index : {2, 4, -1}) {
    // Scene 9 is loaded again each time; otherwise the second index would pass merely because the
    // first had already led to scene 0.
    h.runtime().load_scene(9);
    gc.set_Level_index(index);
    gc.go_to_level();
    EXPECT_EQ(h.runtime().scene_index(), 0) << index;
  }
  // A valid choice must still work after the refused ones, on the same progress object.
  gc.set_Level_index(1);
  gc.go_to_level();
  EXPECT_EQ(h.runtime().scene_index(), 6);
}

TEST(GameCounter, AnUnregisteredLevelSceneLogsOneLine) {
  engine::testing::Harness h;
  auto& gc = h.create("game_counter").add_component<game_counter>();
  // No scene is registered and the level index is still at its start, so the request is for scene
  // 5 + 0. The frame afterwards would reveal a repeated attempt as a second log line.
  gc.go_to_level();
  h.frame();
  EXPECT_EQ(h.log_count("scene 5 is not registered"), 1);
}

TEST(GameCounter, ADuplicateFromALaterSceneRemovesItselfAndTheFirstKeepsItsState) {
  engine::testing::Harness h;
  auto with_counter = [](engine::Scene& s) {
    s.create_object("game_counter").add_component<game_counter>().game_coins = 99;
    // A root after the counter still comes alive when the counter moves to the kept scene.
    s.create_object("after").add_component<Ads_Controller>();
  };
  h.runtime().register_scene(0, with_counter);
  h.runtime().register_scene(1, with_counter);
  h.runtime().load_scene(0);
  h.frame();
  EXPECT_TRUE(h.ads().initialised);
  game_counter* first = game_counter::Instance();
  ASSERT_NE(first, nullptr);
  // These values differ from the 99 that both scenes declare, so a later copy that replaced or
  // overwrote the first would show up below.
  first->game_coins = 42;
  first->level_index = 3;

  h.runtime().load_scene(1);
  h.frame(2);
  auto all = engine::find_objects_of_type<game_counter>(true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(game_counter::Instance(), first);
  EXPECT_EQ(first->Coins(), 42);
  EXPECT_EQ(first->level_index, 3);
  // Each scene builds an Ads_Controller of its own, yet just one may remain after the second load.
  EXPECT_EQ(engine::find_objects_of_type<Ads_Controller>(true).size(), 1u);
}

// Signed overflow is undefined in C++, so the sum has to be limited before it can wrap: INT_MAX -
// 1 plus 5 gives INT_MAX, and INT_MIN + 1 minus 5 gives INT_MIN. Ordinary sums such as 10 - 4 are
// unaffected.
TEST(GameCounter, AddingSaturatesAtTheIntLimits) {
  EXPECT_EQ(game_counter::add_saturated(INT_MAX - 1, 5), INT_MAX);
  EXPECT_EQ(game_counter::add_saturated(INT_MAX, INT_MAX), INT_MAX);
  EXPECT_EQ(game_counter::add_saturated(INT_MIN + 1, -5), INT_MIN);
  EXPECT_EQ(game_counter::add_saturated(10, -4), 6);
  EXPECT_EQ(game_counter::add_saturated(0, 0), 0);
}

TEST_F(CoinScene, TheBalanceStopsAtTheLargestInt) {
  h.store().set("Ci888", INT_MAX - 2);
  build();
  // Only 2 of the 10 coins fit, yet the call still reports success. Store, memory and label must
  // all agree on the limit.
  EXPECT_TRUE(gc->Add_coins(10));
  EXPECT_EQ(stored_coins(), INT_MAX);
  EXPECT_EQ(counter->Coins(), INT_MAX);
  EXPECT_EQ(counter_text(), std::to_string(INT_MAX));
  counter->reward_coins_amount = 5;
  // The reward takes another route to the balance, so it is checked at the limit too.
  gc->grant_Coins_Reward(true);
  EXPECT_EQ(stored_coins(), INT_MAX);
}

TEST(GameCounter, AFailedWriteKeepsTheStoredBalance) {
  engine::testing::Harness h;
  auto store = std::make_unique<FlakyStore>();
  // Ownership moves to the runtime below; this pointer keeps the switch within reach and is valid
  // only while that store stays installed.
  FlakyStore* flaky = store.get();
  flaky->values["Ci888"] = 20;
  h.runtime().set_store(std::move(store));
  auto& gc = h.create("game_counter").add_component<game_counter>();
  // Writes start failing only after the counter has loaded 20, so the refused call is the one
  // under test. Memory must then stay at 20 as well, or the game would show 50 coins that the
  // store does not hold.
  flaky->fail_writes = true;
  EXPECT_FALSE(gc.store_Coins(50));
  EXPECT_EQ(gc.Coins(), 20);
  EXPECT_TRUE(h.logged("could not be stored"));
}

}  // namespace
