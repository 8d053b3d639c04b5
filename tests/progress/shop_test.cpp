// The coin shop: buying a living, refused purchases, cards of bought livings, rewarded coins.
#include <gtest/gtest.h>

#include "tests/progress/progress_fixture.h"

namespace {

// Drives the coin shop through its page and cards: a typical test seeds the store, calls build(),
// shows the page and then buys or watches a video. Results are read back from the store, the
// counter, the texts, the buy buttons and the list of sounds. Values the scene must start with go
// into the store before build(), and earlier sounds are cleared right before the action whose
// sounds are compared.
bool buy_button_shown(const item_buy_card* card) {
  return card->buy_Btn->object().active_self();
}

TEST_F(CoinScene, AnExactPricePurchaseLeavesZeroAndUnlocksTheLiving) {
  h.store().set("Ci888", 15);
  build();
  int finished = -1;
  shop->set_item_Finish_Method([&](int index) { finished = index; });
  shop->Show_Shop_Page();
  EXPECT_EQ(cards[1]->price_text->text, "15");
  EXPECT_EQ(shop->shop_coins_text->text, "15");
  h.audio().clear_played();

  // A balance equal to the price is enough: 15 - 15 leaves 0.
  cards[1]->Buy_item();
  EXPECT_EQ(stored_coins(), 0);
  EXPECT_EQ(counter->Coins(), 0);
  EXPECT_EQ(h.store().get("fzeNfeZENN", 0), 1);
  EXPECT_EQ(shop->shop_coins_text->text, "0");
  EXPECT_EQ(counter_text(), "0");  // the sandbox counter, through coins_UpdateMethod
  EXPECT_FALSE(buy_button_shown(cards[1]));
  EXPECT_TRUE(buy_button_shown(cards[0]));
  // The callback receives the card's index; the starting -1 would remain if it were not called.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(h.logged("proccess item purchase of price 15 coins"));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"click", "purchase"}));
}

TEST_F(CoinScene, TooFewCoinsPlaysTheErrorAfterTheClickAndChangesNothing) {
  h.store().set("Ci888", 9);
  build();
  shop->Show_Shop_Page();
  h.audio().clear_played();
  bool finished = false;
  shop->item_FinishMethod = [&](int) { finished = true; };
  cards[0]->Buy_item();
  EXPECT_EQ(sounds(), (std::vector<std::string>{"click", "error"}));
  EXPECT_EQ(stored_coins(), 9);
  // Checked with has(), because a refused purchase must leave no key at all, not even one holding
  // 0.
  EXPECT_FALSE(h.store().has("frfFE77V"));
  EXPECT_TRUE(buy_button_shown(cards[0]));
  EXPECT_FALSE(finished);
  EXPECT_FALSE(h.logged("proccess item purchase"));
}

TEST_F(CoinScene, ANegativePriceIsRefused) {
  build();
  // Calls the page directly, past the card. Paying -50 from a balance of 1 would give 51, so an
  // unchanged 1 shows the refusal.
  shop->Buy_Living_item(0, -50);
  EXPECT_EQ(stored_coins(), 1);
  EXPECT_FALSE(h.store().has("frfFE77V"));
}

TEST_F(CoinScene, ALivingBoughtInAnEarlierRunHasNoBuyButton) {
  h.store().set("Ci888", 30);
  h.store().set("frfFE77V", 1);
  build();
  shop->Show_Shop_Page();
  EXPECT_FALSE(buy_button_shown(cards[0]));
  EXPECT_TRUE(buy_button_shown(cards[1]));
  EXPECT_EQ(cards[1]->controller.get(), shop);
  // Only a card still for sale is connected to the shop; the owned one keeps a null controller.
  EXPECT_EQ(cards[0]->controller.get(), nullptr);
  EXPECT_TRUE(shop->data_setted);
}

TEST_F(CoinScene, ThePageSetsItsCardsUpOnceAndRefreshesTheBalanceOnEachShow) {
  h.store().set("Ci888", 12);
  build();
  shop->Show_Shop_Page();
  EXPECT_TRUE(shop->object().active_self());
  // A marker: setting the cards up a second time would overwrite it with the price.
  cards[0]->price_text->text = "changed";
  counter->store_Coins(40);
  shop->Hide_Shop_Page();
  shop->Show_Shop_Page();
  EXPECT_EQ(cards[0]->price_text->text, "changed");
  EXPECT_EQ(shop->shop_coins_text->text, "40");
}

TEST_F(CoinScene, MismatchedPricesSetNoCardUp) {
  build();
  // Must come after build() and before the first show, since that show sets the cards up.
  shop->living_items_Coins_price = {10};  // two cards, one price
  shop->Show_Shop_Page();
  EXPECT_TRUE(h.logged("Shop items prices not setted correctly"));
  EXPECT_TRUE(shop->data_setted);
  EXPECT_EQ(shop->shop_coins_text->text, "");
  EXPECT_EQ(cards[0]->controller.get(), nullptr);
  // data_setted is true even after the mismatch, so the second show must not try again or log
  // again.
  h.clear_log();
  shop->Show_Shop_Page();
  EXPECT_FALSE(h.logged("Shop items prices not setted correctly"));
}

TEST_F(CoinScene, APurchaseTheStoreRefusesIsNotShownAsDone) {
  auto store = std::make_unique<FlakyStore>();
  // The runtime takes ownership below; this pointer still reaches the same store, to switch
  // failures and read values.
  FlakyStore* flaky = store.get();
  flaky->values["Ci888"] = 20;
  h.runtime().set_store(std::move(store));
  build();
  shop->Show_Shop_Page();
  bool finished = false;
  shop->item_FinishMethod = [&](int) { finished = true; };

  // The unlock cannot be written.
  flaky->fail_key = "frfFE77V";
  h.audio().clear_played();
  cards[0]->Buy_item();
  EXPECT_EQ(sounds(), (std::vector<std::string>{"click", "error"}));
  EXPECT_EQ(flaky->values["Ci888"], 20);
  EXPECT_TRUE(buy_button_shown(cards[0]));

  // The payment cannot be written: the unlock is not written either.
  flaky->fail_key = "Ci888";
  h.audio().clear_played();
  cards[0]->Buy_item();
  EXPECT_EQ(sounds(), (std::vector<std::string>{"click", "error"}));
  EXPECT_EQ(flaky->values["Ci888"], 20);
  EXPECT_FALSE(flaky->has("frfFE77V"));
  EXPECT_EQ(counter->Coins(), 20);
  EXPECT_EQ(shop->shop_coins_text->text, "20");
  EXPECT_TRUE(buy_button_shown(cards[0]));
  // Covers both attempts, as the flag is never reset between them.
  EXPECT_FALSE(finished);
}

TEST_F(CoinScene, ShopRewardAddsCoinsAndRefreshesBothTexts) {
  build();
  shop->Show_Shop_Page();
  h.audio().clear_played();
  shop->WatchAd_CoinsReward();
  // The starting balance of 1 plus a reward of 5.
  EXPECT_EQ(stored_coins(), 6);
  EXPECT_EQ(shop->shop_coins_text->text, "6");
  EXPECT_EQ(counter_text(), "6");
  EXPECT_EQ(flying(), 5);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"coin_fly", "coins"}));
  // A video that is not watched to the end adds nothing, so the balance stays at 6.
  h.ads().watched = false;
  shop->WatchAd_CoinsReward();
  EXPECT_EQ(stored_coins(), 6);
}

TEST(BuyCard, WithoutAShopBuyingDoesNothing) {
  engine::testing::Harness h;
  auto& card = h.create("card").add_component<item_buy_card>();
  card.index = 0;
  // Any balance covers a price of 0, so it is the missing shop that stops the purchase, not the
  // cost.
  card.price = 0;
  card.Buy_item();
  EXPECT_TRUE(h.store().all().empty());
}

}  // namespace
