#include "content/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"

namespace {

using engine::AudioClip;

TEST(GameSounds, EveryNamedClipIsShortAudibleAndUnclipped) {
  content::register_game_sounds();
  const char* names[] = {
      "click",      "coin",        "hit_soft",     "hit_hard",    "splat",      "sword",
      "gun",        "explosion",   "shield_hit",   "bullet_hit",  "bomb_touch", "tear",
      "music_loop", "rain_loop",   "wind_loop",    "shot_pistol", "shot_rifle", "shot_shotgun",
      "cut",        "cut_heavy",   "stab",         "blast_small", "blast_big",  "blast_atomic",
      "fuse",       "clank_sword", "clank_ground", "clank_gun"};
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

// The hardest wall impact, with the game's own sounds and the loudest volumes the body plays
// them at: every segment's hard hit within a frame, a tear, splats and the ground thud.
TEST(GameSounds, ARagdollSlammedIntoAWallPlaysWithoutClipping) {
  content::register_game_sounds();
  engine::Mixer m(44100, 2);
  std::vector<std::int16_t> out(2 * 44100 * 2);
  for (int k = 0; k < 13; ++k) ASSERT_TRUE(m.play(engine::find_clip("hit_hard").data(), 0.8f));
  ASSERT_TRUE(m.play(engine::find_clip("hit_hard").data(), 1.0f));
  ASSERT_TRUE(m.play(engine::find_clip("tear").data(), 0.9f));
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(m.play(engine::find_clip("splat").data(), 0.35f));
  m.mix(out.data(), 44100 * 2);
  int clipped = 0;
  int peak = 0;
  for (std::int16_t v : out) {
    clipped += v >= 32767 || v <= -32767;
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  EXPECT_EQ(clipped, 0);
  EXPECT_GT(peak, 16000) << "still a hard hit";
}

}  // namespace
