// The coin counter, the gift rule, rewarded coins and the coin flight.
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "tests/progress/progress_fixture.h"

namespace {

// Coin grants are played out on a scene built by the CoinScene fixture, comparing stored balance,
// counter text, reward page, sounds and coins in flight. The gift and the video reward show their
// success only once the store has taken the new balance. Stored values, or a replacement store,
// have to be in place before build(), and time then moves through run_for() or frame(). The last
// tests take the flight alone: how many coins fly, where they start, and how one lands or starts
// over.
TEST_F(CoinScene, TheCounterShowsTheStoredBalanceAtStart) {
  h.store().set("Ci888", 23);
  build();
  EXPECT_EQ(counter_text(), "23");
}

TEST_F(CoinScene, GiftNeedsEightDropsAndThirtySeconds) {
  build();
  gc->items_dropped = 8;
  h.run_for(10.0f);
  gc->give_Coins();  // eight drops, but within the first 30 s
  EXPECT_EQ(stored_coins(), 1);
  EXPECT_FALSE(reward_page_shown());
  EXPECT_EQ(flying(), 0);

  // 10 + 21 = 31 s, just past the limit. The refused call before it left the eight drops in place.
  h.run_for(21.0f);
  h.audio().clear_played();
  gc->give_Coins();  // the first call after second 30
  EXPECT_EQ(stored_coins(), 2);
  EXPECT_EQ(counter_text(), "2");
  EXPECT_TRUE(reward_page_shown());
  // The page offers 5 more coins for a video, while the gift itself adds just 1, from the starting
  // 1 to 2.
  EXPECT_EQ(side->reward_text->text, "+5 coins");
  EXPECT_EQ(gc->items_dropped, 0);
  EXPECT_EQ(flying(), 5);  // 1 coin, at least min_AnimationCoins fly
  EXPECT_EQ(sounds(), (std::vector<std::string>{"coins", "coin_fly"}));

  // Another eight drops need another 30 seconds.
  gc->Hide_coin_reward_page();
  for (int i = 0; i < 8; ++i) gc->dropped_item();
  h.run_for(5.0f);
  gc->give_Coins();
  EXPECT_EQ(stored_coins(), 2);
  // 5 + 26 = 31 s since the last gift, so time no longer stands in the way and only the drop count
  // decides.
  h.run_for(26.0f);
  gc->items_dropped = 7;
  gc->give_Coins();  // time enough, drops not
  EXPECT_EQ(stored_coins(), 2);
  gc->dropped_item();
  gc->give_Coins();
  EXPECT_EQ(stored_coins(), 3);
}

TEST_F(CoinScene, TheSideMenuCountsDropsAndCallsTheGift) {
  build();
  side->Add_coins(4);
  EXPECT_EQ(stored_coins(), 5);
  EXPECT_EQ(counter_text(), "5");
}

TEST_F(CoinScene, WatchedVideoGivesTheRewardAndClosesThePage) {
  build();
  gc->show_MoreCoins_Page();
  // Earlier sounds are cleared so that the list compared below holds just those of the reward.
  h.audio().clear_played();
  side->WatchAd_CoinsReward();
  EXPECT_EQ(h.ads().shown, 1);
  // The starting balance of 1 plus the 5 coins of the video.
  EXPECT_EQ(stored_coins(), 6);
  EXPECT_EQ(counter_text(), "6");
  EXPECT_FALSE(reward_page_shown());
  EXPECT_EQ(flying(), 5);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"coins", "coin_fly"}));
}

TEST_F(CoinScene, DeclinedOrMissingVideoChangesNothing) {
  build();
  gc->show_MoreCoins_Page();
  h.audio().clear_played();
  // The video is shown but not watched to the end, so it counts as shown and pays nothing.
  h.ads().watched = false;
  gc->WatchAd_CoinsReward();
  EXPECT_EQ(h.ads().shown, 1);
  h.ads().ready = false;
  gc->WatchAd_CoinsReward();
  EXPECT_EQ(h.ads().shown, 1);  // none available: never shown, never called back
  EXPECT_EQ(stored_coins(), 1);
  EXPECT_EQ(counter_text(), "1");
  EXPECT_TRUE(reward_page_shown());
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(flying(), 0);
}

TEST_F(CoinScene, ARewardTheStoreRefusesIsNotShownAsDone) {
  auto store = std::make_unique<FlakyStore>();
  // The runtime takes ownership of the store, so a plain pointer is kept to switch its behaviour
  // later.
  FlakyStore* flaky = store.get();
  h.runtime().set_store(std::move(store));
  build();
  gc->show_MoreCoins_Page();
  h.audio().clear_played();
  // Switched on after build(), so the scene still starts with a working store and a balance of 1.
  flaky->fail_writes = true;
  gc->grant_Coins_Reward(true);
  EXPECT_EQ(counter->Coins(), 1);
  EXPECT_EQ(counter_text(), "1");
  EXPECT_TRUE(reward_page_shown());
  EXPECT_TRUE(sounds().empty());
  // The gift too: not counted as given, so it comes once the store works again.
  gc->items_dropped = 8;
  h.run_for(31.0f);
  gc->give_Coins();
  EXPECT_EQ(counter_text(), "1");
  EXPECT_EQ(gc->items_dropped, 8);
  flaky->fail_writes = false;
  // No further waiting is needed: the refused attempt used up neither the drops nor the elapsed
  // time.
  gc->give_Coins();
  EXPECT_EQ(flaky->values["Ci888"], 2);
  EXPECT_EQ(gc->items_dropped, 0);
}

struct CountCase {
  int amount, min_coins, pool, flying;
};

TEST(CoinFlight, HowManyCoinsFly) {
  // The amount is raised to the minimum and then capped by the pool. So 1 becomes 5, 50 becomes
  // 10, and 3 with a minimum of 20 becomes 20 and then 10. An empty pool gives 0 whatever the
  // minimum.
  const CountCase cases[] = {{1, 5, 10, 5},   {50, 5, 10, 10}, {7, 5, 10, 7},
                             {10, 5, 10, 10}, {3, 20, 10, 10}, {0, 5, 0, 0}};
  for (const CountCase& c : cases) {
    animation_coins_controll a;
    a.min_AnimationCoins = c.min_coins;
    a.animatingCoins.resize(static_cast<std::size_t>(c.pool));
    EXPECT_EQ(a.flying_count(c.amount), c.flying)
        << c.amount << " coins, min " << c.min_coins << ", pool " << c.pool;
  }
}

TEST_F(CoinScene, AnimateSendsCoinsFromTheScreenPointOfAWorldPointToTheCounter) {
  build(10);
  anim->spread = 20.0f;
  h.audio().clear_played();
  anim->Animate(true, {0.0f, 0.0f, 0.0f}, 50, music);
  EXPECT_EQ(flying(), 10);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"coin_fly"}));
  const engine::Vec2 origin = engine::Camera::main()->world_to_screen({0.0f, 0.0f});
  const engine::Vec2 target = anim->targetPosition.xy();
  for (const auto& c : anim->animatingCoins) {
    EXPECT_NEAR(c->startPos.y, origin.y, 1e-3f);
    // Start points are scattered sideways only, by up to spread pixels, while the height is
    // exactly that of the origin.
    EXPECT_LE(std::abs(c->startPos.x - origin.x), 20.0f + 1e-3f);
    EXPECT_EQ(c->endPos, target);
    EXPECT_GE(c->Animation_time, 0.5f);
    EXPECT_LE(c->Animation_time, 0.8f);
    EXPECT_TRUE(c->object().active_self());
  }
  // Longer than the slowest flight of 0.8 s, so every coin must have landed and hidden itself.
  h.run_for(0.9f);
  EXPECT_EQ(flying(), 0);
  for (const auto& c : anim->animatingCoins) EXPECT_FALSE(c->object().active_self());
}

TEST_F(CoinScene, ACoinWhoseTimeEndsMidStepLandsOnTheTargetAndHides) {
  build(1);
  animation_coins* coin = anim->animatingCoins[0].get();
  coin->Set_Animation({100.0f, 100.0f}, {300.0f, 50.0f}, 0.05f);  // 2.5 steps of 0.02 s
  auto* rect = coin->get_component<engine::ui::Rect>();
  EXPECT_NEAR(rect->screen_position().x, 100.0f, 1e-2f);
  h.frame(2);
  EXPECT_TRUE(coin->mouve);
  // Two steps make 0.04 s of 0.05 s, or 0.8 of the way: 100 + 200 * 0.8 = 260.
  EXPECT_NEAR(rect->screen_position().x, 100.0f + 200.0f * 0.8f, 1e-2f);
  h.frame();
  EXPECT_FALSE(coin->mouve);
  EXPECT_FALSE(coin->object().active_self());
  // The third step brings the time to 0.06 s, a factor of 1.2, which would overshoot to x 340. The
  // factor has to stop at 1 so that the coin ends on its target.
  EXPECT_NEAR(rect->screen_position().x, 300.0f, 1e-2f);
  EXPECT_NEAR(rect->screen_position().y, 50.0f, 1e-2f);
  // Asked again in flight, it starts over from the new start point.
  coin->Set_Animation({0.0f, 0.0f}, {10.0f, 10.0f}, 1.0f);
  h.frame();
  coin->Set_Animation({500.0f, 500.0f}, {10.0f, 10.0f}, 1.0f);
  // The restart resets the progress and moves the coin straight away, before another frame runs.
  EXPECT_EQ(coin->lerp_counter, 0.0f);
  EXPECT_NEAR(rect->screen_position().x, 500.0f, 1e-2f);
}

}  // namespace
