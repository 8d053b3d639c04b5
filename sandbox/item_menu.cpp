#include "sandbox/item_menu.h"

void item_menu::Set_Item_Texts(bool, bool, bool, bool) {}
bool item_menu::check_States(bool origin, bool, engine::ui::Label*, const std::string&,
                             const std::string&) {
  return origin;
}
