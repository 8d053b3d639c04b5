#include "content/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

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
      "fuse",       "clank_sword", "clank_ground", "clank_gun",   "calm_loop",  "hit_soft_2",
      "hit_soft_3", "hit_hard_2",  "hit_hard_3",   "splat_2",     "splat_3"};
  std::vector<const char*> all(std::begin(names), std::end(names));
  // Breaking and clothing.
  for (const char* n : {"glass_break", "glass_break_2", "glass_touch", "wood_break", "wood_touch",
                        "tv_break", "ball_pop", "wear"})
    all.push_back(n);
  for (const char* name : all) {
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

namespace {

// Loudness as the ear takes it: the loudest 20 ms stretch, by its mean square.
double loudness(const engine::AudioClip& c) {
  const auto& s = c.data()->samples;
  const std::size_t w = 882;
  double best = 0.0;
  for (std::size_t i = 0; i < s.size(); i += w / 2) {
    const std::size_t end = std::min(s.size(), i + w);
    double sum = 0.0;
    for (std::size_t k = i; k < end; ++k) sum += static_cast<double>(s[k]) * s[k];
    best = std::max(best, std::sqrt(sum / static_cast<double>(w)) / 32767.0);
  }
  return best;
}

// The loudest volume the game plays each clip at.
struct Played {
  const char* name;
  float volume;
};

double loudest(std::initializer_list<Played> clips) {
  double l = 0.0;
  for (const Played& p : clips) l = std::max(l, loudness(engine::find_clip(p.name)) * p.volume);
  return l;
}
double quietest(std::initializer_list<Played> clips) {
  double l = 1e9;
  for (const Played& p : clips) l = std::min(l, loudness(engine::find_clip(p.name)) * p.volume);
  return l;
}

TEST(GameSounds, LevelsAreBalancedAtTheVolumesTheyPlayAt) {
  content::register_game_sounds();
  const double ui = loudest({{"click", 1.0f}, {"coin", 1.0f}, {"purchase", 1.0f}, {"error", 1.0f}});
  const double impact_top = loudest({{"hit_hard", 0.8f}, {"hit_hard_2", 0.8f}, {"hit_soft", 1.0f}});
  const double shot_top =
      loudest({{"shot_pistol", 0.6f}, {"shot_rifle", 0.6f}, {"shot_shotgun", 0.6f}, {"gun", 0.6f}});
  const double blast_low =
      quietest({{"blast_small", 1.0f}, {"blast_big", 1.0f}, {"blast_atomic", 1.0f}});
  const double weather = loudest({{"rain_loop", 1.0f}, {"wind_loop", 1.0f}});
  // Explosions stand out over everything.
  EXPECT_GT(blast_low, impact_top);
  EXPECT_GT(blast_low, shot_top);
  EXPECT_GT(blast_low, 1.5 * ui);
  // A tap on a button never drowns a hard hit or a shot.
  EXPECT_LT(ui, impact_top);
  EXPECT_LT(ui, shot_top);
  // Weather is a bed: under the UI, the hits and the shots.
  EXPECT_LT(weather, ui);
  EXPECT_LT(weather, shot_top);
  EXPECT_GT(weather, 0.02) << "still heard";
}

TEST(GameSounds, RepeatedHitsAndSplatsHaveVariants) {
  content::register_game_sounds();
  for (const char* name : {"hit_soft", "hit_hard", "splat"}) {
    SCOPED_TRACE(name);
    const std::vector<engine::AudioClip> v = content::clip_variants(name);
    ASSERT_GE(v.size(), 3u);
    const double base = loudness(v[0]);
    for (std::size_t i = 1; i < v.size(); ++i) {
      EXPECT_NE(v[i].data()->samples, v[0].data()->samples) << "variant " << i + 1;
      // Different, yet the same sound at much the same level.
      EXPECT_NEAR(loudness(v[i]), base, 0.3 * base) << "variant " << i + 1;
    }
  }
  EXPECT_TRUE(content::clip_variants("no_such_clip").empty());
}

}  // namespace

// ---- machines ---------------------------------------------------------------------------
namespace {

// The machines' running sounds loop for as long as they run, so the seam must not click, and
// they stay a bed under the shots and blasts at the volumes their sources play them at.
TEST(GameSounds, MachineLoopsJoinCleanlyAndStayUnderShotsAndBlasts) {
  content::register_game_sounds();
  const double shot_low =
      quietest({{"shot_pistol", 0.4f}, {"shot_rifle", 0.4f}, {"shot_shotgun", 0.4f}});
  const double blast_low =
      quietest({{"blast_small", 1.0f}, {"blast_big", 1.0f}, {"blast_atomic", 1.0f}});
  for (Played p : {Played{"motor_loop", 0.5f}, Played{"propeller_loop", 0.45f},
                   Played{"thruster_loop", 0.55f}}) {
    SCOPED_TRACE(p.name);
    const AudioClip c = engine::find_clip(p.name);
    ASSERT_FALSE(c.empty());
    const auto& s = c.data()->samples;
    const double seconds = static_cast<double>(s.size()) / c.data()->sample_rate;
    EXPECT_GT(seconds, 0.5);
    EXPECT_LE(seconds, 12.0);
    EXPECT_LT(std::abs(s.front() - s.back()), 4000);
    int peak = 0;
    for (short v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LT(peak, 32767) << "clips";
    const double level = loudness(c) * p.volume;
    EXPECT_GT(level, 0.02) << "still heard";
    EXPECT_LT(level, shot_low);
    EXPECT_LT(level, blast_low);
  }
}

}  // namespace
