/*
 * Mirrors four item states into flags and rewrites a label only when its flag changes. The labels'
 * first texts must therefore match the flags' initial false values.
 */
#include "sandbox/item_menu.h"

void item_menu::Set_Item_Texts(bool freezed_, bool disabledColl_, bool Activated_, bool Auto_) {
  is_Freezed = check_States(freezed_, is_Freezed, Freeze_Text.get(), "Unfreeze", "Freeze");
  is_DisableColl = check_States(disabledColl_, is_DisableColl, DisableColl_Text.get(),
                                "Enable Collision", "Disable Collision");
  is_Activated =
      check_States(Activated_, is_Activated, Activate_Text.get(), "Deactivate", "Activate");
  is_Auto = check_States(Auto_, is_Auto, Auto_Text.get(), "Stop Auto", "Auto");
}

bool item_menu::check_States(bool origin, bool local_Bool, engine::ui::Label* stText,
                             const std::string& trueText, const std::string& falseText) {
  // The label names the action a press would take: freezing turns "Freeze" into "Unfreeze".
  if (origin != local_Bool && stText) stText->text = origin ? trueText : falseText;
  return origin;
}
