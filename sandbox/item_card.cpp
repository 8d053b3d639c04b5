/*
 * Routes the card's drag, click and hover events to the side menu, with is_open choosing between
 * spawning a living and opening the shop. set_item_card must run first, since it supplies the
 * controller through which the handlers act; until then they do nothing.
 */
#include "sandbox/item_card.h"

#include "progress/SaveDataController.h"
#include "props/livings_controller.h"
#include "sandbox/SideMenu_Controller.h"

// The index looks up the saved unlock state and is separate from living_index, which names what a
// drag spawns. The lock is only ever hidden here, so a locked card relies on its image being
// visible already.
void item_card::set_item_card(SideMenu_Controller* cont, int index) {
  controller = cont;
  is_open = SaveDataController::Get_Living_item_Data(index);
  if (is_open)
    if (engine::Object* lock = Locked_img.get()) lock->set_active(false);
}

void item_card::item_Unlocked() {
  is_open = true;
  if (engine::Object* lock = Locked_img.get()) lock->set_active(false);
}

void item_card::BeginDrag_() {
  dragging_ = false;
  if (!is_open) return;
  SideMenu_Controller* menu = controller.get();
  if (!menu) return;
  if (livings_controller* l = menu->livingsController.get()) {
    l->new_Living_Drag_Begin(living_index);
    dragging_ = true;
  }
}

void item_card::EndDrag() {
  if (!is_open) {
    if (SideMenu_Controller* menu = controller.get()) menu->Show_Shop_Page();
    return;
  }
  // A begin that reached no livings controller spawned nothing, so there is nothing to release.
  if (!dragging_) return;
  dragging_ = false;
  if (SideMenu_Controller* menu = controller.get()) menu->Drag_Living_Release();
}

void item_card::PointerClick() {
  if (!is_open && controller) controller->Show_Shop_Page();
}

void item_card::on_ui_pointer_enter(const engine::ui::PointerEvent&) {
  // The card lies inside the side bar: the bar keeps the pointer while it is over the card.
  if (SideMenu_Controller* menu = controller.get()) menu->Mouse_enter();
}

void item_card::on_ui_pointer_exit(const engine::ui::PointerEvent&) {
  if (SideMenu_Controller* menu = controller.get()) menu->Mouse_Exit();
}
