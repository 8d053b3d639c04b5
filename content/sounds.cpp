#include "content/sounds.h"

#include <array>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"

namespace content {

namespace {
using namespace engine::synth;

float note(int semitones_from_a4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitones_from_a4) / 12.0f);
}

void add(const std::string& name, Signal s, float peak, bool loop = false) {
  normalise(s, peak);
  if (!loop) fade_edges(s);
  engine::register_clip(to_clip(name, s));
}

Signal click() {
  Signal s = tone(1900.0f, 0.03f, Wave::Sine);
  exp_decay(s, 160.0f);
  Signal n = noise_burst(0.01f, 500.0f, 3);
  high_pass(n, 3000.0f);
  mix_into(s, n, 0.3f);
  return s;
}

Signal coin() {
  Signal a = tone(note(14), 0.07f, Wave::Square);  // B5
  envelope(a, {0.002f, 0.02f, 0.7f, 0.01f});
  Signal b = tone(note(19), 0.32f, Wave::Square);  // E6
  exp_decay(b, 9.0f);
  Signal s;
  mix_into(s, a, 0.5f);
  mix_into(s, b, 0.5f, a.size());
  low_pass(s, 6000.0f);
  return s;
}

Signal thud(float f0, float f1, float seconds, float noise_cut, float noise_gain,
            std::uint32_t seed) {
  Signal s = sweep(f0, f1, seconds, Wave::Sine);
  exp_decay(s, 14.0f);
  Signal n = noise_burst(seconds * 0.6f, 30.0f, seed);
  low_pass(n, noise_cut);
  mix_into(s, n, noise_gain);
  return s;
}

Signal splat() {
  Signal s = noise(0.3f, 11);
  low_pass(s, 900.0f);
  // Wet wobble: a few quick bumps of loudness.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] *= (0.6f + 0.4f * std::sin(t * 90.0f)) * std::exp(-t * 11.0f);
  }
  Signal body = sweep(260.0f, 70.0f, 0.18f, Wave::Sine);
  exp_decay(body, 18.0f);
  mix_into(s, body, 0.7f);
  return s;
}

Signal metal_ring(const std::array<float, 4>& partials, float seconds, float decay) {
  Signal s;
  float gain = 1.0f;
  for (float f : partials) {
    Signal p = tone(f, seconds, Wave::Sine);
    exp_decay(p, decay * (1.0f + f / 3000.0f));
    mix_into(s, p, gain);
    gain *= 0.7f;
  }
  return s;
}

Signal sword() {
  Signal whoosh = noise(0.35f, 21);
  high_pass(whoosh, 1800.0f);
  low_pass(whoosh, 7000.0f);
  envelope(whoosh, {0.12f, 0.1f, 0.4f, 0.12f});
  Signal ring = metal_ring({2200.0f, 3150.0f, 4470.0f, 5900.0f}, 0.45f, 9.0f);
  Signal s;
  mix_into(s, whoosh, 0.8f);
  mix_into(s, ring, 0.35f, samples_for(0.1f));
  return s;
}

Signal gun() {
  Signal crack = noise_burst(0.25f, 28.0f, 31);
  low_pass(crack, 5000.0f);
  Signal boom = sweep(220.0f, 45.0f, 0.25f, Wave::Sine);
  exp_decay(boom, 16.0f);
  Signal s;
  mix_into(s, crack, 1.0f);
  mix_into(s, boom, 0.9f);
  return s;
}

Signal explosion() {
  Signal rumble = noise(1.6f, 41);
  low_pass(rumble, 700.0f);
  low_pass(rumble, 900.0f);
  exp_decay(rumble, 2.6f);
  Signal sub = sweep(95.0f, 28.0f, 1.2f, Wave::Sine);
  exp_decay(sub, 3.5f);
  Signal crack = noise_burst(0.12f, 40.0f, 43);
  Signal s;
  mix_into(s, rumble, 1.0f);
  mix_into(s, sub, 0.8f);
  mix_into(s, crack, 0.5f);
  return s;
}

Signal shield_hit() {
  Signal s = metal_ring({610.0f, 1475.0f, 2330.0f, 3190.0f}, 0.6f, 6.0f);
  Signal hit = noise_burst(0.03f, 150.0f, 51);
  mix_into(s, hit, 0.6f);
  return s;
}

Signal bullet_hit() {
  Signal tick = noise_burst(0.02f, 250.0f, 61);
  high_pass(tick, 2000.0f);
  Signal zing = sweep(3200.0f, 1500.0f, 0.16f, Wave::Triangle);
  exp_decay(zing, 22.0f);
  Signal s;
  mix_into(s, tick, 1.0f);
  mix_into(s, zing, 0.4f, samples_for(0.01f));
  return s;
}

Signal bomb_touch() {
  Signal s = tone(note(12), 0.09f, Wave::Triangle);  // A5
  envelope(s, {0.003f, 0.02f, 0.5f, 0.05f});
  Signal t = noise_burst(0.01f, 400.0f, 71);
  mix_into(s, t, 0.3f);
  return s;
}

Signal tear() {
  Signal s = noise(0.4f, 81);
  high_pass(s, 900.0f);
  // Ripping: a rough train of crackles whose loudness jumps every few milliseconds.
  Signal grain = noise(0.4f, 83);
  const std::size_t step = samples_for(0.006f);
  float g = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i % step == 0) g = 0.3f + 0.7f * std::fabs(grain[i]);
    s[i] *= g;
  }
  envelope(s, {0.02f, 0.1f, 0.7f, 0.15f});
  return s;
}

Signal music_loop() {
  // C, A minor, F, G: four bars of eighth-note arpeggios over a soft bass, 2 s a bar.
  const std::array<std::array<int, 3>, 4> chords{{{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}}};
  const float eighth = 0.25f;
  Signal s(samples_for(8.0f), 0.0f);
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const auto& c = chords[bar];
    const std::size_t bar_start = samples_for(2.0f * static_cast<float>(bar));
    Signal bass = tone(note(c[0] - 24), 1.9f, Wave::Sine);
    envelope(bass, {0.02f, 0.3f, 0.6f, 0.4f});
    mix_into(s, bass, 0.5f, bar_start);
    const std::array<int, 8> pattern{0, 1, 2, 1, 0, 1, 2, 1};
    for (std::size_t k = 0; k < pattern.size(); ++k) {
      const int semis =
          c[static_cast<std::size_t>(pattern[k])] + (k >= 4 && pattern[k] == 2 ? 12 : 0);
      Signal n = tone(note(semis), eighth * 0.95f, Wave::Triangle);
      envelope(n, {0.005f, 0.08f, 0.35f, 0.08f});
      mix_into(s, n, 0.35f, bar_start + samples_for(eighth * static_cast<float>(k)));
    }
  }
  s.resize(samples_for(8.0f));
  low_pass(s, 5000.0f);
  return s;
}

Signal rain_loop() {
  Signal s = noise(4.3f, 91);
  high_pass(s, 500.0f);
  low_pass(s, 6000.0f);
  for (float& v : s) v *= 0.35f;
  // Drops: short bright ticks at irregular places.
  Signal where = noise(4.3f, 93);
  for (std::size_t i = 0; i + samples_for(0.02f) < s.size(); i += samples_for(0.013f)) {
    if (where[i] > 0.55f) {
      Signal drop = noise_burst(0.015f, 300.0f, static_cast<std::uint32_t>(i) + 1u);
      high_pass(drop, 2500.0f);
      mix_into(s, drop, 0.5f * where[i], i);
    }
  }
  make_loopable(s, 0.3f);
  return s;
}

Signal wind_loop() {
  Signal s = noise(6.4f, 101);
  low_pass(s, 350.0f);
  low_pass(s, 500.0f);
  // Gusts: slow swells, whole cycles over the loop so the seam matches.
  const float n = static_cast<float>(samples_for(6.0f));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float ph = static_cast<float>(i) / n * 2.0f * 3.14159265f;
    s[i] *= 0.6f + 0.25f * std::sin(ph) + 0.15f * std::sin(3.0f * ph + 1.0f);
  }
  make_loopable(s, 0.4f);
  return s;
}
// Shop: a rising three-note chime for a purchase, a low double buzz for a refusal.
Signal purchase() {
  Signal s;
  std::size_t at = 0;
  for (int semis : {7, 11, 14}) {
    Signal n = tone(note(semis), 0.16f, Wave::Triangle);
    exp_decay(n, 12.0f);
    mix_into(s, n, 0.6f, at);
    at += samples_for(0.07f);
  }
  low_pass(s, 7000.0f);
  return s;
}

Signal error_buzz() {
  Signal s;
  for (int i = 0; i < 2; ++i) {
    Signal b = tone(140.0f, 0.09f, Wave::Square);
    envelope(b, {0.004f, 0.02f, 0.8f, 0.02f});
    mix_into(s, b, 0.5f, samples_for(0.12f) * static_cast<std::size_t>(i));
  }
  low_pass(s, 1800.0f);
  return s;
}
}  // namespace

void register_game_sounds() {
  add("click", click(), 0.6f);
  add("coin", coin(), 0.55f);
  add("purchase", purchase(), 0.6f);
  add("error", error_buzz(), 0.5f);
  add("hit_soft", thud(170.0f, 60.0f, 0.16f, 600.0f, 0.5f, 5), 0.6f);
  add("hit_hard", thud(150.0f, 42.0f, 0.28f, 1600.0f, 0.9f, 7), 0.85f);
  add("splat", splat(), 0.75f);
  add("sword", sword(), 0.7f);
  add("gun", gun(), 0.85f);
  add("explosion", explosion(), 0.95f);
  add("shield_hit", shield_hit(), 0.7f);
  add("bullet_hit", bullet_hit(), 0.6f);
  add("bomb_touch", bomb_touch(), 0.55f);
  add("tear", tear(), 0.6f);
  add("music_loop", music_loop(), 0.45f, true);
  add("rain_loop", rain_loop(), 0.4f, true);
  add("wind_loop", wind_loop(), 0.4f, true);
}

}  // namespace content
