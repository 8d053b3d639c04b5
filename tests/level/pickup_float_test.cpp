// A pickup's picture floats over its stand (never sunk into the ground), a coin's also turning
// about its upright axis.
#include "level/pickup_float.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/pickups.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"

namespace {

struct Swing {
  float low = 1e9f, high = -1e9f;  // the picture's height over the pickup
  float min_sx = 1e9f, max_sx = -1e9f;
};

Swing watch(const std::shared_ptr<const engine::Template>& t) {
  engine::testing::Harness h;
  engine::Object& root = h.scene().spawn(*t, {0.0f, 0.0f}, 0.0f);
  const pickup_float* f = root.get_component<pickup_float>();
  EXPECT_NE(f, nullptr);
  Swing s;
  if (!f || !f->picture.get()) return s;
  const engine::Object& picture = *f->picture.get();
  for (int i = 0; i < 180; ++i) {  // three seconds: more than a period of either motion
    h.frame();
    s.low = std::min(s.low, picture.local_position().y);
    s.high = std::max(s.high, picture.local_position().y);
    s.min_sx = std::min(s.min_sx, picture.local_scale().x);
    s.max_sx = std::max(s.max_sx, picture.local_scale().x);
  }
  return s;
}

TEST(PickupFloat, PicturesBobOverTheStandAndOnlyACoinTurns) {
  const Swing coin = watch(content::coin_pickup_template());
  const Swing heart = watch(content::heart_pickup_template());
  for (const Swing& s : {coin, heart}) {
    EXPECT_GT(s.low, 0.3f) << "the picture stands over its stand";
    EXPECT_NEAR(s.high - s.low, 0.12f, 0.01f) << "it bobs by twice its height";
  }
  EXPECT_LT(coin.min_sx, -0.9f) << "a coin turns to show its back";
  EXPECT_GT(coin.max_sx, 0.9f);
  EXPECT_FLOAT_EQ(heart.min_sx, heart.max_sx) << "a heart does not turn";
}

}  // namespace
