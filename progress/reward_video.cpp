/*
 * Starts a rewarded video and, if it was watched, pays the reward into the stored balance and
 * tells the caller whether the store took it.
 */
#include "progress/reward_video.h"

#include <utility>

#include "engine/core/log.h"
#include "progress/Ads_Controller.h"
#include "progress/game_counter.h"

namespace reward_video {

void Show(const char* who, std::function<void(bool)> done) {
  Ads_Controller* ads = Ads_Controller::Instance();
  if (!ads) {
    // done is dropped without being called on this path.
    engine::log_error(who, ": no Ads_Controller in the scene");
    return;
  }
  ads->Show_Reward_Video(std::move(done));
}

void Grant(bool watched, const char* who, const Outcome& outcome) {
  if (!watched) return;
  game_counter* gc = game_counter::Instance();
  if (!gc) {
    engine::log_error(who, ": no game_counter in the scene");
    return;
  }
  const int reward = gc->reward_coins_amount;
  // Coins() loads the stored balance before the sum, which stops at the int maximum.
  if (gc->store_Coins(game_counter::add_saturated(gc->Coins(), reward))) {
    if (outcome.stored) outcome.stored(reward);
  } else if (outcome.not_stored) {
    outcome.not_stored();
  }
}

}  // namespace reward_video
