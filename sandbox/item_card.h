#pragma once
// One living card of the side bar that can be locked: a locked card shows its lock and leads
// to the coin shop, an open one drags its living into the scene.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class SideMenu_Controller;

class item_card : public engine::Component {
 public:
  engine::Ref<engine::Object> Locked_img;  // scene
  int living_index = 0;                    // scene
  bool is_open = false;
  engine::Ref<SideMenu_Controller> controller;

  /// Called once by the side menu at its start with the card's lock index.
  void set_item_card(SideMenu_Controller* cont, int index);
  void item_Unlocked();
  void BeginDrag_();
  void EndDrag();
  void PointerClick();

  void on_ui_begin_drag(const engine::ui::PointerEvent&) override { BeginDrag_(); }
  void on_ui_end_drag(const engine::ui::PointerEvent&) override { EndDrag(); }
  void on_ui_click(const engine::ui::PointerEvent&) override { PointerClick(); }
  void on_ui_pointer_enter(const engine::ui::PointerEvent&) override;
  void on_ui_pointer_exit(const engine::ui::PointerEvent&) override;

 private:
  bool dragging_ = false;  // a living was spawned by this card's drag
};
