#pragma once
// The rewarded-video flow of the coin-reward page and the shop: a video is shown and, once it
// was watched to the end, the reward coins go into the stored balance.
#include <functional>

#include "engine/core/ref.h"

namespace reward_video {

/// What the page does once the reward is settled.
struct Outcome {
  /// The store took the reward of `amount` coins.
  std::function<void(int amount)> stored;
  /// The store refused the coins; the balance is as it was.
  std::function<void()> not_stored;
};

/// Shows a rewarded video through the Ads_Controller and runs `done(watched)` when it ends;
/// with no Ads_Controller it logs one line naming `who` and nothing else happens.
void Show(const char* who, std::function<void(bool)> done);

/// Shows a video for `owner`, whose grant_Coins_Reward(watched) runs afterwards unless the
/// owner is gone by then.
template <class T>
void Show_For(T& owner, const char* who) {
  engine::Ref<T> self(&owner);
  Show(who, [self](bool watched) {
    if (T* t = self.get()) t->grant_Coins_Reward(watched);
  });
}

/// After a video: when it was watched, adds game_counter's reward_coins_amount to the stored
/// balance and runs the matching half of `outcome`. Nothing happens for a video not watched
/// or with no game_counter (logged, naming `who`).
void Grant(bool watched, const char* who, const Outcome& outcome);

}  // namespace reward_video
