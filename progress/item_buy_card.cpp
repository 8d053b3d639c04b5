/*
 * Shows a living's price on its shop card and passes a press of the buy button on to the shop with
 * the card's index and price.
 */
#include "progress/item_buy_card.h"

#include <string>

#include "engine/core/dump_fields.h"
#include "engine/core/object.h"
#include "progress/shop_page_controller.h"

void item_buy_card::set_item_card(shop_page_controller* cont, int item_index, int item_price) {
  controller = cont;
  price = item_price;
  index = item_index;
  if (auto* t = price_text.get()) t->text = std::to_string(price);
}

void item_buy_card::Buy_item() {
  // With no shop set, or one already gone, a press does nothing.
  if (shop_page_controller* shop = controller.get()) shop->Buy_Living_item(index, price);
}

void item_buy_card::hide_buy_button() {
  if (auto* b = buy_Btn.get()) b->object().set_active(false);
}

void item_buy_card::dump_fields(engine::DumpFields& out) const {
  out.field("index", index);
  out.field("price", price);
}
