#pragma once
// One card of the coin shop: a lockable living's price and its buy button.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class shop_page_controller;

class item_buy_card : public engine::Component {
 public:
  engine::Ref<engine::ui::Label> price_text;  // scene
  engine::Ref<engine::ui::Button> buy_Btn;    // scene
  engine::Ref<shop_page_controller> controller;
  int index = 0;
  int price = 0;

  void set_item_card(shop_page_controller* cont, int item_index, int item_price);
  /// Bound to the buy button: asks the shop to buy this card's living.
  void Buy_item();
  /// Hides the buy button (the living is owned).
  void hide_buy_button();
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "item_buy_card"; }
};
