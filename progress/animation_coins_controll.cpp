/*
 * Sends coin pictures from a pool to one target on the screen. on_enable works out the target
 * position; Animate turns the origin into screen pixels if asked, plays the sound and starts as
 * many coins as flying_count gives, each with its own sideways offset and duration. From there
 * each picture flies and hides by itself. Coins are taken from the front of the pool, so a second
 * call that overlaps the first restarts pictures still in flight.
 */
#include "progress/animation_coins_controll.h"

#include <algorithm>

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "progress/animation_coins.h"

engine::SingleInstance<animation_coins_controll> animation_coins_controll::instance_;

animation_coins_controll* animation_coins_controll::Instance() {
  return instance_.get();
}

void animation_coins_controll::on_destroy() {
  if (instance_.get() == this) instance_.reset();
}

void animation_coins_controll::on_enable() {
  // The target is read on the first enabling only, so moving it later does not redirect the coins.
  // The flag is set before the check below, so a missing target is logged once.
  if (target_taken_) return;
  target_taken_ = true;
  engine::Object* t = target.get();
  if (!t) {
    engine::log_error("animation_coins_controll: no target for the coins");
    return;
  }
  const auto* rect = t->get_component<engine::ui::Rect>();
  // A UI rect supplies its screen position; for any other object its own position is taken as
  // pixels unchanged.
  targetPosition = rect ? engine::Vec3(rect->screen_position()) : engine::Vec3(t->position());
}

int animation_coins_controll::flying_count(int amount) const {
  const int pool = static_cast<int>(animatingCoins.size());
  // With a pool of 10 and a minimum of 5, an amount of 3 sends 5 pictures, 8 sends 8 and 50 sends
  // 10. The clamp below covers a minimum larger than the pool: 4 pictures and an amount of 3 give
  // 4.
  if (pool < amount) return pool;
  return std::clamp(std::max(amount, min_AnimationCoins), 0, pool);
}

void animation_coins_controll::Animate(bool convert_pos, engine::Vec3 collectedCoinPosition,
                                       int amount, engine::AudioSource* music) {
  engine::Vec2 from = collectedCoinPosition.xy();
  if (convert_pos) {
    engine::Camera* c = cam ? cam.get() : engine::Camera::main();
    if (c)
      from = c->world_to_screen(from);
    else
      engine::log_error("animation_coins_controll: no camera to place the coins");
  }
  if (music) music->play_one_shot(coinSound);
  const int count = flying_count(amount);
  engine::Random& rng = engine::random();
  for (int i = 0; i < count; ++i) {
    const float scatter = rng.range(-spread, spread);
    const float time = rng.range(Min_AnimDuration, Max_AnimDuration);
    if (animation_coins* coin = animatingCoins[static_cast<std::size_t>(i)].get())
      coin->Set_Animation({from.x + scatter, from.y}, targetPosition.xy(), time);
  }
}

void animation_coins_controll::dump_fields(engine::DumpFields& out) const {
  out.field("spread", spread);
  out.field("min_AnimationCoins", min_AnimationCoins);
  out.field("Min_AnimDuration", Min_AnimDuration);
  out.field("Max_AnimDuration", Max_AnimDuration);
}
