/*
 * Reads and writes the coin balance, the tutorial flag, the unlocks and the level number through
 * the engine's store. Flags are written as 0 or 1, and any nonzero value reads as true. Getters
 * fall back to a default when nothing is stored, and the item calls check their index first
 * because it picks the key out of a fixed table.
 */
#include "progress/SaveDataController.h"

#include "engine/runtime/runtime.h"
#include "engine/store/store.h"

namespace {
bool valid_item(int index) {
  return index >= 0 && index < static_cast<int>(SaveDataController::Living_Items_Keys.size());
}
}  // namespace

bool SaveDataController::SetCoinsData(int Coins) {
  return engine::store().set(COINS_KEY, Coins);
}

int SaveDataController::GetCoinsData() {
  return engine::store().get(COINS_KEY, 0);
}

// Tells a stored balance of 0 from no balance at all, which GetCoinsData reports alike.
bool SaveDataController::GetCoinsDataCondition() {
  return engine::store().has(COINS_KEY);
}

bool SaveDataController::Set_Is_TuTo_Done_Data(bool Value) {
  return engine::store().set(IS_TuTo_Done_KEY, Value ? 1 : 0);
}

bool SaveDataController::Get_Is_TuTo_Done_Data() {
  return engine::store().get(IS_TuTo_Done_KEY, 0) != 0;
}

bool SaveDataController::Save_Buy_Living_Item(int Item_Index) {
  if (!valid_item(Item_Index)) return false;
  return engine::store().set(Living_Items_Keys[static_cast<std::size_t>(Item_Index)], 1);
}

// Coins replaces the stored balance, so it is not the price: with 500 coins and a price of 200,
// pass 300.
bool SaveDataController::Save_Buy_Living_Item_With_Coins(int Item_Index, int Coins) {
  if (!valid_item(Item_Index)) return false;
  return engine::store().set_many(
      {{Living_Items_Keys[static_cast<std::size_t>(Item_Index)], 1}, {COINS_KEY, Coins}});
}

bool SaveDataController::Get_Living_item_Data(int Item_Index) {
  if (!valid_item(Item_Index)) return false;
  return engine::store().get(Living_Items_Keys[static_cast<std::size_t>(Item_Index)], 0) != 0;
}

bool SaveDataController::SetLevelData(int Level) {
  return engine::store().set(LEVEL_KEY, Level);
}

// With nothing stored the level is 1, not 0.
int SaveDataController::GetLevelData() {
  return engine::store().get(LEVEL_KEY, 1);
}
