#include "content/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/audio/audio.h"

namespace {

using engine::AudioClip;

TEST(GameSounds, EveryNamedClipIsShortAudibleAndUnclipped) {
  content::register_game_sounds();
  const char* names[] = {"click",      "coin",       "hit_soft",   "hit_hard",
                         "splat",      "sword",      "gun",        "explosion",
                         "shield_hit", "bullet_hit", "bomb_touch", "tear",
                         "music_loop", "rain_loop",  "wind_loop",  "calm_loop"};
  for (const char* name : names) {
    const AudioClip c = engine::find_clip(name);
    ASSERT_FALSE(c.empty()) << name;
    const auto& d = *c.data();
    EXPECT_EQ(d.sample_rate, 44100) << name;
    const bool loop = std::string(name).ends_with("_loop");
    const double seconds = static_cast<double>(d.samples.size()) / d.sample_rate;
    EXPECT_GT(seconds, 0.01) << name;
    EXPECT_LE(seconds, loop ? 12.0 : 2.0) << name;
    int peak = 0;
    for (short v : d.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 3000) << name << " is nearly silent";
    EXPECT_LT(peak, 32767) << name << " clips";
    if (!loop) {
      // One-shots start and end at rest, so they do not click.
      EXPECT_LT(std::abs(d.samples.front()), 600) << name;
      EXPECT_LT(std::abs(d.samples.back()), 600) << name;
    } else {
      // Loops join without a jump at the seam.
      const int seam = std::abs(d.samples.front() - d.samples.back());
      EXPECT_LT(seam, 4000) << name;
    }
  }
}

}  // namespace
