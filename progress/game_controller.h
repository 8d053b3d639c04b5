#pragma once
// The coin counter of a play scene, the coin gift for dropping things in, and the coin-reward
// page that offers coins for a rewarded video. The counter text, the page and the shop are the
// side menu's.
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class shop_page_controller;

class game_controller : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> music;  // scene
  engine::AudioClip coins_effect;          // scene
  engine::AudioClip click_effect;          // scene
  int give_coins_amount = 1;               // scene
  float give_coins_after = 30.0f;          // scene
  int items_count_before_prize = 8;        // scene
  float give_coins_counter = 0.0f;
  int items_dropped = 0;

  void dropped_item() { ++items_dropped; }
  void show_MoreCoins_Page();
  /// Adds coins to the stored balance; false (nothing changed) when the store refused.
  bool Add_coins(int amount);
  /// The gift rule: enough drops and enough time since the last gift give a few coins.
  void give_Coins();
  void WatchAd_CoinsReward();
  void grant_Coins_Reward(bool result);
  void Hide_coin_reward_page();
  void play_click_effect();
  /// Writes the balance into the counter.
  void coins_Update();

  void on_enable() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "game_controller"; }

 private:
  [[nodiscard]] engine::ui::Label* counter_label() const;
  [[nodiscard]] engine::ui::Label* reward_label() const;
  [[nodiscard]] engine::Object* reward_page() const;
  [[nodiscard]] shop_page_controller* coin_shop() const;
  bool enabled_once_ = false;
};
