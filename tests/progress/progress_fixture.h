/*
 * Wires the coin components together inside a test harness, so tests can call them directly and
 * read the outcome from the store, the labels, the played clips and the pictures in flight. A test
 * fills or replaces the store first, then calls build, because the progress object takes its
 * balance from the store as it comes alive. The rig's raw pointers borrow objects that the
 * harness's scene holds, so they must not be used after that scene is gone. When a test needs a
 * refused write, it installs the failing store itself before creating the components.
 */
#pragma once
// A play scene's coin parts without the rest of the map: the progress object, the rewarded-
// video wrapper, a side menu holding the counter, reward page and shop, the coin flight with a
// pool of pictures, and a shop with two cards.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/store/store.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "progress/Ads_Controller.h"
#include "progress/animation_coins.h"
#include "progress/animation_coins_controll.h"
#include "progress/game_controller.h"
#include "progress/game_counter.h"
#include "progress/item_buy_card.h"
#include "progress/shop_page_controller.h"
#include "sandbox/SideMenu_Controller.h"

/// A store whose writes can be made to fail, as a full disk would.
class FlakyStore : public engine::Store {
 public:
  bool fail_writes = false;
  /// Writes to this key fail even when others succeed.
  std::string fail_key;
  [[nodiscard]] bool has(const std::string& key) const override { return values.count(key) > 0; }
  [[nodiscard]] int get(const std::string& key, int fallback) const override {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
  [[nodiscard]] std::map<std::string, int> all() const override { return values; }
  // Public so that a test can seed or inspect the contents directly, even while writes are set to
  // fail.
  std::map<std::string, int> values;

 protected:
  // All or none, as the real store: one failing key fails the whole change.
  bool write_through(std::span<const engine::StoreWrite> writes) override {
    if (fail_writes) return false;
    for (const auto& w : writes)
      if (w.first == fail_key) return false;
    // Reached only once every key has passed the check above. A batch of a balance and a bought
    // item with the balance key failing therefore leaves both as they were.
    for (const auto& [key, value] : writes) values[key] = value;
    return true;
  }
};

inline engine::ui::Label& make_label(engine::testing::Harness& h, const std::string& name) {
  engine::Object& o = h.create(name);
  o.add_component<engine::ui::Rect>();
  return o.add_component<engine::ui::Label>();
}

// Makes a clip of ten zero samples, so it is silent but not empty. Tests recognise it by name in
// the list of played clips.
inline engine::AudioClip test_clip(const std::string& name) {
  auto d = std::make_shared<engine::ClipData>();
  d->name = name;
  d->samples.assign(10, 0);
  return engine::AudioClip(d);
}

struct CoinRig {
  engine::testing::Harness h{0.02f};
  game_counter* counter = nullptr;
  SideMenu_Controller* side = nullptr;
  game_controller* gc = nullptr;
  animation_coins_controll* anim = nullptr;
  shop_page_controller* shop = nullptr;
  // Filled in the order of the prices, so cards[i] is the card for living item i.
  std::vector<item_buy_card*> cards;
  engine::AudioSource* music = nullptr;

  /// Builds the scene; a test may fill the store before calling it.
  void build(int pool = 10, std::vector<int> prices = {10, 15}) {
    h.add_camera();
    // The component comes alive as soon as it is added to an active object, and reads the stored
    // balance then. A balance stored later comes too late for it.
    counter = &h.create("game_counter").add_component<game_counter>();
    h.create("Ads_Controller").add_component<Ads_Controller>();
    music = &h.create("Music").add_component<engine::AudioSource>();

    side = &h.create("SideMenu").add_component<SideMenu_Controller>();
    side->coin_text = &make_label(h, "coin_text");
    side->reward_text = &make_label(h, "reward_text");
    engine::Object& page = h.create("coin_reward_page");
    page.set_active(false);
    side->coin_reward_page = &page;

    engine::Object& shop_obj = h.create("Shop_Page");
    // The page stays hidden while it is filled and build never shows it. Its clips, label, cards
    // and prices are thus all in place before anything can open it.
    shop_obj.set_active(false);
    shop = &shop_obj.add_component<shop_page_controller>();
    shop->buttonClick_Effect = test_clip("click");
    shop->purchase_Effect = test_clip("purchase");
    shop->Error_Effect = test_clip("error");
    shop->Coins_Effect = test_clip("coins");
    shop->music = music;
    shop->shop_coins_text = &make_label(h, "shop_coins_text");
    // One card per price keeps the card list and the price list the same length, with matching
    // indices. The defaults give Card_0 at 10 and Card_1 at 15; eight prices would give eight
    // cards.
    for (std::size_t i = 0; i < prices.size(); ++i) {
      engine::Object& card_obj = h.create("Card_" + std::to_string(i), &shop_obj);
      auto& card = card_obj.add_component<item_buy_card>();
      engine::Object& btn = h.create("buy_Btn", &card_obj);
      btn.add_component<engine::ui::Rect>();
      card.buy_Btn = &btn.add_component<engine::ui::Button>();
      engine::Object& price = h.create("price_text", &card_obj);
      price.add_component<engine::ui::Rect>();
      card.price_text = &price.add_component<engine::ui::Label>();
      shop->living_items.emplace_back(&card);
      cards.push_back(&card);
    }
    shop->living_items_Coins_price = prices;
    side->shop_controller = shop;

    engine::Object& target = h.create("CoinIcon");
    target.add_component<engine::ui::Rect>().offset = {-300.0f, 300.0f};
    anim = &h.create("animation_coins_controll").add_component<animation_coins_controll>();
    anim->target = &target;
    anim->coinSound = test_clip("coin_fly");
    anim->Min_AnimDuration = 0.5f;
    anim->Max_AnimDuration = 0.8f;
    // A pool of 0 leaves the list empty, which suits a test of the balance alone: there is then no
    // picture to fly.
    for (int i = 0; i < pool; ++i) {
      engine::Object& c = h.create("Coin_" + std::to_string(i));
      c.add_component<engine::ui::Rect>();
      anim->animatingCoins.emplace_back(&c.add_component<animation_coins>());
      c.set_active(false);
    }

    gc = &h.create("game_controller").add_component<game_controller>();
    gc->music = music;
    gc->coins_effect = test_clip("coins");
    gc->click_effect = test_clip("click");
    side->controller = gc;
    // One frame runs here so that whatever the components do in their first frame is over before
    // the test acts.
    h.frame();
  }

  // Reads the store currently installed, not the progress object's memory, so the two can be
  // compared. A result of -1 means no balance was ever stored, which 0 could not tell apart from
  // an empty purse.
  [[nodiscard]] int stored_coins() { return engine::store().get("Ci888", -1); }
  [[nodiscard]] std::string counter_text() const { return side->coin_text->text; }
  [[nodiscard]] bool reward_page_shown() const { return side->coin_reward_page->active_self(); }
  /// Names of the clips played since the last clear, in order.
  [[nodiscard]] std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (const auto& s : h.audio().played()) out.push_back(s.clip);
    return out;
  }
  // Counts the pool entries whose mouve flag is set, passing over null ones.
  [[nodiscard]] int flying() const {
    int n = 0;
    for (const auto& c : anim->animatingCoins)
      if (c && c->mouve) ++n;
    return n;
  }
};

// Nothing calls build automatically: each test does so itself, after preparing the store if it
// needs to.
class CoinScene : public ::testing::Test, public CoinRig {};
