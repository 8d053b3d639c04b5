/*
 * Keeps the coin label in step with the balance held by game_counter and hands out coins as timed
 * gifts and video rewards. The labels, the reward page and the shop are looked up through the side
 * menu on each use, so the code copes with any of them being absent. give_Coins tests its
 * conditions, adds the coins through Add_coins, and only then shows the page, plays the sound and
 * starts the flight. Video rewards go through reward_video, with handlers here for coins that were
 * stored and coins that were not.
 */
#include "progress/game_controller.h"

#include <string>

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "progress/animation_coins_controll.h"
#include "progress/game_counter.h"
#include "progress/reward_video.h"
#include "progress/shop_page_controller.h"
#include "sandbox/SideMenu_Controller.h"

engine::ui::Label* game_controller::counter_label() const {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  return menu ? menu->coin_text.get() : nullptr;
}

engine::ui::Label* game_controller::reward_label() const {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  return menu ? menu->reward_text.get() : nullptr;
}

engine::Object* game_controller::reward_page() const {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  return menu ? menu->coin_reward_page.get() : nullptr;
}

shop_page_controller* game_controller::coin_shop() const {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  return menu ? menu->shop_controller.get() : nullptr;
}

void game_controller::on_enable() {
  // Enabling again must not push the next gift further away or hook up the shop a second time.
  if (enabled_once_) return;
  enabled_once_ = true;
  give_coins_counter = engine::time().time() + give_coins_after;
  coins_Update();
  if (shop_page_controller* s = coin_shop()) {
    // The shop may outlive this controller, so the callback holds a Ref and checks it instead of
    // capturing a bare pointer.
    engine::Ref<game_controller> self(this);
    s->coins_UpdateMethod = [self] {
      if (game_controller* g = self.get()) g->coins_Update();
    };
  }
}

void game_controller::coins_Update() {
  game_counter* gc = game_counter::Instance();
  if (auto* t = counter_label(); t && gc) t->text = std::to_string(gc->Coins());
}

void game_controller::show_MoreCoins_Page() {
  // The caption takes its number from game_counter, not from give_coins_amount, also when a gift
  // opens the page. Without a game_counter it reads "+0 coins".
  const int reward = game_counter::Instance() ? game_counter::Instance()->reward_coins_amount : 0;
  if (auto* t = reward_label()) t->text = "+" + std::to_string(reward) + " coins";
  if (engine::Object* page = reward_page()) page->set_active(true);
}

bool game_controller::Add_coins(int amount) {
  game_counter* gc = game_counter::Instance();
  if (!gc) {
    engine::log_error("game_controller: no game_counter in the scene");
    return false;
  }
  const bool stored = gc->store_Coins(game_counter::add_saturated(gc->Coins(), amount));
  // Refreshed even after a failed store, since the label shows whatever game_counter holds now.
  coins_Update();
  return stored;
}

void game_controller::give_Coins() {
  // Both conditions must hold: enough items dropped since the last gift, and the wait over. With a
  // count of 5 and a wait of 60, a gift at second 100 is followed by the next one after five more
  // items and later than second 160.
  if (items_dropped < items_count_before_prize) return;
  if (!(engine::time().time() > give_coins_counter)) return;
  // A gift the store did not take is not shown; the next call tries again.
  if (!Add_coins(give_coins_amount)) return;
  show_MoreCoins_Page();
  if (auto* m = music.get()) m->play_one_shot(coins_effect);
  // A gift has no pickup to start from, so the coins leave from the world origin, which Animate
  // converts to screen pixels.
  if (animation_coins_controll* anim = animation_coins_controll::Instance())
    anim->Animate(true, {0.0f, 0.0f, 0.0f}, give_coins_amount, music.get());
  // The early returns above leave the count and the time untouched, which is what lets a failed
  // gift through on the next call.
  items_dropped = 0;
  give_coins_counter = engine::time().time() + give_coins_after;
}

void game_controller::WatchAd_CoinsReward() {
  reward_video::Show_For(*this, "game_controller");
}

void game_controller::grant_Coins_Reward(bool result) {
  // Not stored, not granted: the page stays open for another try.
  reward_video::Grant(
      result, "game_controller",
      {.stored =
           [this](int reward) {
             // This handler adds no coins itself; it refreshes the label, plays the effects for
             // the amount it is given and closes the page.
             coins_Update();
             if (auto* m = music.get()) m->play_one_shot(coins_effect);
             if (animation_coins_controll* anim = animation_coins_controll::Instance())
               anim->Animate(true, {0.0f, 0.0f, 0.0f}, reward, music.get());
             Hide_coin_reward_page();
           },
       .not_stored = [this] { coins_Update(); }});
}

void game_controller::Hide_coin_reward_page() {
  if (engine::Object* page = reward_page()) page->set_active(false);
}

void game_controller::play_click_effect() {
  if (auto* m = music.get()) m->play_one_shot(click_effect);
}

void game_controller::dump_fields(engine::DumpFields& out) const {
  out.field("give_coins_amount", give_coins_amount);
  out.field("give_coins_after", give_coins_after);
  out.field("items_count_before_prize", items_count_before_prize);
  out.field("give_coins_counter", give_coins_counter);
  out.field("items_dropped", items_dropped);
}
