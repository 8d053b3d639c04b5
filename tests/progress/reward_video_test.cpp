// The rewarded-video flow the coin page and the shop share: a reward the store refuses on the
// shop, and a page that is gone before its video ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/progress/progress_fixture.h"

namespace {

// Keeps the video "playing" until the test ends it.
class HeldAds : public engine::Ads {
 public:
  std::function<void(bool)> done;
  void initialise() override {}
  [[nodiscard]] bool is_ready() const override { return !done; }
  void show(std::function<void(bool)> d) override { done = std::move(d); }
  // Ends the video that is playing.
  void end(bool watched) {
    auto d = std::move(done);
    done = nullptr;
    d(watched);
  }
};

}  // namespace

TEST_F(CoinScene, AShopRewardTheStoreRefusesPlaysTheErrorAndKeepsTheBalance) {
  auto store = std::make_unique<FlakyStore>();
  FlakyStore* flaky = store.get();
  h.runtime().set_store(std::move(store));
  build();
  shop->Show_Shop_Page();
  h.audio().clear_played();
  flaky->fail_writes = true;
  shop->WatchAd_CoinsReward();
  EXPECT_EQ(h.ads().shown, 1);
  EXPECT_EQ(counter->Coins(), 1);
  EXPECT_EQ(shop->shop_coins_text->text, "1");
  EXPECT_EQ(flying(), 0);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"error"}));
}

TEST_F(CoinScene, APageGoneBeforeItsVideoEndsGrantsNothing) {
  auto ads = std::make_unique<HeldAds>();
  HeldAds* held = ads.get();
  h.runtime().set_ads(std::move(ads));
  build();
  gc->WatchAd_CoinsReward();
  ASSERT_TRUE(held->done);
  engine::destroy(gc->object());
  h.frame();
  held->end(true);
  EXPECT_EQ(stored_coins(), 1);
  EXPECT_EQ(flying(), 0);

  // The shop's video ends while the shop is there: the reward is stored.
  shop->Show_Shop_Page();
  shop->WatchAd_CoinsReward();
  ASSERT_TRUE(held->done);
  held->end(true);
  EXPECT_EQ(stored_coins(), 6);
  EXPECT_EQ(shop->shop_coins_text->text, "6");
}
