/*
 * Runs the coin shop: it fills the cards, sells livings for coins and pays out rewards for videos.
 * Cards are set up once, by whichever comes first of enabling and Show_Shop_Page, and data_setted
 * records that. Purchases and rewards both go to the store first, then refresh the balance text
 * and call the registered callbacks. Sounds go through one source, which the camera controller's
 * replaces when it has one.
 */
#include "progress/shop_page_controller.h"

#include <string>

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "progress/SaveDataController.h"
#include "progress/animation_coins_controll.h"
#include "progress/game_counter.h"
#include "progress/item_buy_card.h"
#include "progress/reward_video.h"
#include "sandbox/cam_controll.h"

void shop_page_controller::on_enable() {
  // Each showing of the page enables the object again, but the sound source and cards need setting
  // only once.
  if (enabled_once_) return;
  enabled_once_ = true;
  if (cam_controll* cc = cam_controll::Instance())
    if (engine::AudioSource* shared = cc->music()) music = shared;
  if (!data_setted) {
    set_up_cards();
    data_setted = true;
  }
}

void shop_page_controller::play(const engine::AudioClip& clip) {
  if (auto* m = music.get()) m->play_one_shot(clip);
}

void shop_page_controller::show_balance() {
  game_counter* gc = game_counter::Instance();
  if (auto* t = shop_coins_text.get(); t && gc) t->text = std::to_string(gc->Coins());
}

void shop_page_controller::set_up_cards() {
  if (living_items.size() != living_items_Coins_price.size()) {
    engine::log_error("Shop items prices not setted correctly");
    return;
  }
  for (std::size_t j = 0; j < living_items.size(); ++j) {
    item_buy_card* card = living_items[j].get();
    if (!card) continue;
    const int index = static_cast<int>(j);
    // An owned living's card gets no price and no link to the shop, since its button is hidden.
    if (SaveDataController::Get_Living_item_Data(index))
      card->hide_buy_button();
    else
      card->set_item_card(this, index, living_items_Coins_price[j]);
  }
  show_balance();
}

void shop_page_controller::Show_Shop_Page() {
  // Texts are brought up to date before the object is switched on. The on_enable that follows a
  // first showing finds data_setted true and does not fill the cards again.
  if (data_setted) {
    show_balance();
  } else {
    set_up_cards();
    data_setted = true;
  }
  object().set_active(true);
}

void shop_page_controller::Hide_Shop_Page() {
  object().set_active(false);
}

void shop_page_controller::Buy_Living_item(int item_index, int price) {
  play(buttonClick_Effect);
  game_counter* gc = game_counter::Instance();
  if (!gc) {
    engine::log_error("shop_page_controller: no game_counter in the scene");
    play(Error_Effect);
    return;
  }
  const int balance = gc->Coins();
  // A negative price would pay the player for a living.
  if (balance < price || price < 0) {
    play(Error_Effect);
    return;
  }
  engine::log_info("proccess item purchase of price ", price, " coins");
  // The unlock and the payment are one change: a crash or a full disk leaves both or neither.
  if (!SaveDataController::Save_Buy_Living_Item_With_Coins(item_index, balance - price)) {
    engine::log_error("shop_page_controller: the purchase of living ", item_index,
                      " could not be stored");
    play(Error_Effect);
    show_balance();
    return;
  }
  // The store already holds the new balance, so the setter that changes memory only is enough. It
  // must run before show_balance, which reads it back.
  gc->Coins(balance - price);
  show_balance();
  // The sign is checked before the cast, because a negative index would turn into a huge unsigned
  // value.
  if (item_index >= 0 && static_cast<std::size_t>(item_index) < living_items.size())
    if (item_buy_card* card = living_items[static_cast<std::size_t>(item_index)].get())
      card->hide_buy_button();
  if (coins_UpdateMethod) coins_UpdateMethod();
  if (item_FinishMethod) item_FinishMethod(item_index);
  play(purchase_Effect);
}

void shop_page_controller::WatchAd_CoinsReward() {
  reward_video::Show_For(*this, "shop_page_controller");
}

void shop_page_controller::grant_Coins_Reward(bool result) {
  // Grant calls one of these handlers before it returns and keeps neither, so capturing this
  // cannot outlive the page.
  reward_video::Grant(
      result, "shop_page_controller",
      {.stored =
           [this](int reward) {
             if (animation_coins_controll* anim = animation_coins_controll::Instance())
               anim->Animate(true, {0.0f, 0.0f, 0.0f}, reward, music.get());
             show_balance();
             if (coins_UpdateMethod) coins_UpdateMethod();
             play(Coins_Effect);
           },
       .not_stored =
           [this] {
             play(Error_Effect);
             show_balance();
           }});
}

void shop_page_controller::dump_fields(engine::DumpFields& out) const {
  out.field("data_setted", data_setted);
}
