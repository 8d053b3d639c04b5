#pragma once
// The stored-settings keys of the game and how each value is encoded. Stateless.
#include <array>

class SaveDataController {
 public:
  static constexpr const char* COINS_KEY = "Ci888";
  static constexpr const char* LEVEL_KEY = "4AF77f0u9";
  static constexpr const char* IS_TuTo_Done_KEY = "Lgg00";
  /// Unlock flags of the lockable livings, by shop index.
  static constexpr std::array<const char*, 8> Living_Items_Keys = {
      "frfFE77V", "fzeNfeZENN", "fEB88880",  "fdvGEvv",
      "f009B88",  "fdG888zz88", "f00BUEz88", "BUIGz88"};

  // Each setter returns false when the store could not make the value durable.
  static bool SetCoinsData(int Coins);
  [[nodiscard]] static int GetCoinsData();
  [[nodiscard]] static bool GetCoinsDataCondition();
  static bool Set_Is_TuTo_Done_Data(bool Value);
  [[nodiscard]] static bool Get_Is_TuTo_Done_Data();
  /// Stores the unlock of a living; an index outside the table writes nothing (and fails).
  static bool Save_Buy_Living_Item(int Item_Index);
  /// Stores the unlock of a living and the balance after paying for it as one change: both
  /// are kept, or neither. An index outside the table writes nothing (and fails).
  static bool Save_Buy_Living_Item_With_Coins(int Item_Index, int Coins);
  /// False for an index outside the table.
  [[nodiscard]] static bool Get_Living_item_Data(int Item_Index);
  static bool SetLevelData(int Level);
  [[nodiscard]] static int GetLevelData();
};
