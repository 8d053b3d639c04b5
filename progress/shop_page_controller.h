#pragma once
// The coin shop page: one card per lockable living, buying with coins, the balance, and
// coins for a rewarded video.
#include <functional>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class item_buy_card;

class shop_page_controller : public engine::Component {
 public:
  engine::AudioClip buttonClick_Effect;                  // scene
  engine::AudioClip purchase_Effect;                     // scene
  engine::AudioClip Error_Effect;                        // scene
  engine::AudioClip Coins_Effect;                        // scene
  engine::Ref<engine::ui::Label> shop_coins_text;        // scene
  std::vector<engine::Ref<item_buy_card>> living_items;  // scene, by living index
  std::vector<int> living_items_Coins_price;             // scene, same order
  std::function<void(int)> item_FinishMethod;
  std::function<void()> coins_UpdateMethod;
  bool data_setted = false;
  engine::Ref<engine::AudioSource> music;  // scene; the side menu's once enabled in a play scene

  void set_item_Finish_Method(std::function<void(int)> fn) { item_FinishMethod = std::move(fn); }
  void set_coins_Update_Method(std::function<void()> fn) { coins_UpdateMethod = std::move(fn); }
  /// The page lives on this object: showing and hiding it switches the object.
  void Show_Shop_Page();
  void Hide_Shop_Page();
  void Buy_Living_item(int item_index, int price);
  void WatchAd_CoinsReward();
  void grant_Coins_Reward(bool result);

  void on_enable() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "shop_page_controller"; }

 private:
  void set_up_cards();
  void show_balance();
  void play(const engine::AudioClip& clip);
  bool enabled_once_ = false;
};
