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

// `pitch` shifts the body of the splat so that variants of it do not repeat exactly.
Signal splat(std::uint32_t seed = 11, float pitch = 1.0f) {
  Signal s = noise(0.3f, seed);
  low_pass(s, 900.0f * pitch);
  // Wet wobble: a few quick bumps of loudness.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] *= (0.6f + 0.4f * std::sin(t * 90.0f)) * std::exp(-t * 11.0f);
  }
  Signal body = sweep(260.0f * pitch, 70.0f * pitch, 0.18f, Wave::Sine);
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

// ---- weapons and blasts ----------------------------------------------------------------

// A gunshot: a sharp crack, a body thump and a tail; `size` stretches and deepens it.
Signal shot(float crack_cut, float boom_f0, float size, std::uint32_t seed) {
  Signal crack = noise_burst(0.05f * size, 70.0f / size, seed);
  high_pass(crack, 900.0f);
  low_pass(crack, crack_cut);
  Signal body = noise_burst(0.3f * size, 11.0f / size, seed + 1);
  low_pass(body, 1400.0f);
  Signal boom = sweep(boom_f0, 38.0f, 0.3f * size, Wave::Sine);
  exp_decay(boom, 13.0f / size);
  Signal tail = noise_burst(0.7f * size, 5.0f / size, seed + 2);
  low_pass(tail, 500.0f);
  Signal s;
  mix_into(s, crack, 1.0f);
  mix_into(s, body, 0.8f);
  mix_into(s, boom, 1.0f);
  mix_into(s, tail, 0.35f, samples_for(0.03f));
  return s;
}

// Flesh cut: a wet slice, a quick blade scrape and a soft thud.
Signal cut(std::uint32_t seed, float scrape_hz) {
  Signal slice = noise(0.22f, seed);
  high_pass(slice, 1200.0f);
  low_pass(slice, 6000.0f);
  envelope(slice, {0.004f, 0.05f, 0.3f, 0.12f});
  Signal scrape = sweep(scrape_hz, scrape_hz * 0.6f, 0.18f, Wave::Saw);
  low_pass(scrape, 5000.0f);
  exp_decay(scrape, 16.0f);
  Signal wet = splat();
  Signal s;
  mix_into(s, slice, 0.8f);
  mix_into(s, scrape, 0.25f);
  mix_into(s, wet, 0.7f, samples_for(0.02f));
  return s;
}

// Stab: a thick punch into meat.
Signal stab() {
  Signal punch = sweep(180.0f, 55.0f, 0.2f, Wave::Sine);
  exp_decay(punch, 14.0f);
  Signal squelch = noise(0.25f, 131);
  low_pass(squelch, 1300.0f);
  envelope(squelch, {0.002f, 0.06f, 0.4f, 0.12f});
  Signal tip = noise_burst(0.03f, 120.0f, 133);
  high_pass(tip, 2500.0f);
  Signal s;
  mix_into(s, punch, 1.0f);
  mix_into(s, squelch, 0.8f);
  mix_into(s, tip, 0.5f);
  return s;
}

// A blast: crack, a falling sub-bass and a long rumble; `size` makes it bigger and longer.
Signal blast(float size, std::uint32_t seed) {
  Signal crack = noise_burst(0.15f, 30.0f, seed);
  low_pass(crack, 6000.0f);
  Signal sub = sweep(120.0f, 24.0f, 0.9f * size, Wave::Sine);
  exp_decay(sub, 3.0f / size);
  Signal rumble = noise(1.2f * size, seed + 1);
  low_pass(rumble, 600.0f);
  low_pass(rumble, 800.0f);
  exp_decay(rumble, 2.2f / size);
  Signal debris = noise(1.2f * size, seed + 2);
  high_pass(debris, 2000.0f);
  // Debris: patters of loudness falling off over the tail.
  Signal where = noise(1.2f * size, seed + 3);
  const std::size_t step = samples_for(0.011f);
  float g = 0.0f;
  for (std::size_t i = 0; i < debris.size(); ++i) {
    if (i % step == 0) g = where[i] > 0.6f ? where[i] : 0.0f;
    debris[i] *= g * std::exp(-static_cast<float>(i) / kRate * 2.5f);
  }
  Signal s;
  mix_into(s, crack, 0.9f);
  mix_into(s, sub, 1.0f);
  mix_into(s, rumble, 0.9f);
  mix_into(s, debris, 0.25f, samples_for(0.15f));
  return s;
}

// Fuse lit: a fizzing hiss with a match strike in front.
Signal fuse() {
  Signal strike = noise_burst(0.05f, 60.0f, 141);
  high_pass(strike, 3000.0f);
  Signal hiss = noise(0.5f, 143);
  high_pass(hiss, 4000.0f);
  for (std::size_t i = 0; i < hiss.size(); ++i)
    hiss[i] *= 0.5f + 0.5f * std::sin(static_cast<float>(i) / kRate * 260.0f);
  envelope(hiss, {0.03f, 0.1f, 0.7f, 0.2f});
  Signal s;
  mix_into(s, strike, 1.0f);
  mix_into(s, hiss, 0.5f, samples_for(0.03f));
  return s;
}

// Metal on metal and metal on floor.
Signal clank(float f0, std::uint32_t seed) {
  Signal s = metal_ring({f0, f0 * 2.76f, f0 * 5.4f, f0 * 8.93f}, 0.5f, 8.0f);
  Signal hit = noise_burst(0.02f, 200.0f, seed);
  mix_into(s, hit, 0.7f);
  return s;
}

// ---- breaking and clothing ------------------------------------------------------------

// Keeps a crackle between the low rumble and the hiss, in short grains.
void band_limit_crackle(Signal& s) {
  high_pass(s, 700.0f);
  low_pass(s, 4500.0f);
  const std::size_t step = samples_for(0.008f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] *= ((i / step) % 3 == 0 ? 1.0f : 0.25f) * std::exp(-t * 9.0f);
  }
}

// Glass: a sharp crack, then bright shards tinkling down at scattered moments.
Signal glass_break(std::uint32_t seed, float seconds) {
  Signal s = noise_burst(0.05f, 60.0f, seed);
  high_pass(s, 2500.0f);
  const float tinkles[] = {2900.0f, 4100.0f, 3500.0f, 5200.0f, 4700.0f, 3100.0f, 6100.0f};
  for (int i = 0; i < 7; ++i) {
    const float f = tinkles[i];
    Signal p = metal_ring({f, f * 1.51f, f * 2.13f, f * 2.9f}, 0.18f, 26.0f);
    const float at =
        0.01f + seconds * static_cast<float>((i * 37 + static_cast<int>(seed)) % 19) / 19.0f;
    mix_into(s, p, 0.45f - 0.04f * static_cast<float>(i), samples_for(at));
  }
  return s;
}

Signal glass_touch() {
  Signal s = metal_ring({2400.0f, 3650.0f, 5200.0f, 7100.0f}, 0.2f, 24.0f);
  Signal hit = noise_burst(0.01f, 300.0f, 301);
  high_pass(hit, 3000.0f);
  mix_into(s, hit, 0.5f);
  return s;
}

// Wood: splintering crackles over a hollow knock.
Signal wood_break() {
  Signal s = thud(220.0f, 90.0f, 0.25f, 1400.0f, 0.8f, 311);
  Signal crackle = noise(0.35f, 313);
  band_limit_crackle(crackle);
  mix_into(s, crackle, 0.8f, samples_for(0.01f));
  return s;
}

Signal wood_touch() {
  Signal s = sweep(420.0f, 260.0f, 0.1f, Wave::Sine);
  exp_decay(s, 35.0f);
  Signal n = noise_burst(0.03f, 120.0f, 317);
  low_pass(n, 2500.0f);
  mix_into(s, n, 0.6f);
  return s;
}

// A set breaking: its screen bursts, with an electric buzz that dies away.
Signal tv_break() {
  Signal s = glass_break(331, 0.3f);
  Signal pop = thud(160.0f, 50.0f, 0.2f, 900.0f, 0.9f, 337);
  mix_into(s, pop, 0.9f);
  Signal buzz = tone(120.0f, 0.45f, Wave::Saw);
  low_pass(buzz, 2500.0f);
  exp_decay(buzz, 7.0f);
  mix_into(s, buzz, 0.35f, samples_for(0.03f));
  return s;
}

Signal ball_pop() {
  Signal s = noise_burst(0.08f, 70.0f, 341);
  low_pass(s, 3000.0f);
  Signal body = sweep(600.0f, 120.0f, 0.08f, Wave::Sine);
  exp_decay(body, 30.0f);
  mix_into(s, body, 0.8f);
  return s;
}

// Cloth pulled on: a soft swish that rises and falls.
Signal wear() {
  Signal s = noise(0.3f, 351);
  low_pass(s, 2200.0f);
  high_pass(s, 300.0f);
  envelope(s, {0.08f, 0.08f, 0.6f, 0.12f});
  return s;
}

Signal calm_loop() {
  // A light breeze with now and then a bird: the sandbox on a fair day.
  Signal s = noise(8.4f, 111);
  low_pass(s, 700.0f);
  low_pass(s, 900.0f);
  const float n = static_cast<float>(samples_for(8.0f));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float ph = static_cast<float>(i) / n * 2.0f * 3.14159265f;
    s[i] *= 0.45f + 0.2f * std::sin(ph + 0.5f);
  }
  const std::array<float, 5> at{0.7f, 1.0f, 3.6f, 5.2f, 5.45f};
  for (std::size_t k = 0; k < at.size(); ++k) {
    const float f = 2600.0f + 350.0f * static_cast<float>(k % 3);
    Signal chirp = sweep(f, f * 1.35f, 0.09f, Wave::Sine);
    envelope(chirp, {0.01f, 0.03f, 0.5f, 0.04f});
    mix_into(s, chirp, 0.22f, samples_for(at[k]));
  }
  make_loopable(s, 0.4f);
  return s;
}

// Shop: a rising three-note chime for a purchase, a low double buzz for a refusal.
// ---- level pickups ---------------------------------------------------------------------

// Three rising soft notes.
Signal heal() {
  Signal s;
  std::size_t at = 0;
  for (int n : {3, 7, 10}) {
    Signal t = tone(note(n + 12), 0.16f, Wave::Sine);
    envelope(t, {0.005f, 0.04f, 0.6f, 0.08f});
    mix_into(s, t, 0.45f, at);
    at += t.size() / 2;
  }
  return s;
}

// Two metal clicks: the old weapon out, the new one in.
Signal weapon_swap() {
  Signal s = clank(900.0f, 231);
  Signal b = clank(1300.0f, 233);
  mix_into(s, b, 0.8f, s.size() / 2);
  return s;
}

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

// ---- machines ---------------------------------------------------------------------------

// Motor: a low buzzing engine note throbbing with its firing; whole throbs fill the loop.
Signal motor_loop() {
  const float seconds = 1.2f;
  Signal s = tone(55.0f, seconds, Wave::Saw);
  Signal second = tone(110.5f, seconds, Wave::Square);
  mix_into(s, second, 0.3f);
  Signal grit = noise(seconds, 241);
  low_pass(grit, 400.0f);
  mix_into(s, grit, 0.5f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] *= 0.65f + 0.35f * std::sin(t * 2.0f * 3.14159265f * 25.0f);
  }
  low_pass(s, 900.0f);
  make_loopable(s, 0.1f);
  return s;
}

// Propeller: air chopped by the blades, a steady whup-whup over a soft hum.
Signal propeller_loop() {
  const float seconds = 1.0f;
  Signal s = noise(seconds + 0.1f, 251);
  high_pass(s, 300.0f);
  low_pass(s, 1800.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float chop = 0.5f + 0.5f * std::sin(t * 2.0f * 3.14159265f * 18.0f);
    s[i] *= 0.25f + 0.75f * chop * chop;
  }
  Signal hum = tone(90.0f, seconds + 0.1f, Wave::Triangle);
  mix_into(s, hum, 0.25f);
  make_loopable(s, 0.1f);
  return s;
}

// Thruster: a roaring jet, deep rumble under a hiss that flutters a little.
Signal thruster_loop() {
  const float seconds = 1.6f;
  Signal rumble = noise(seconds, 261);
  low_pass(rumble, 250.0f);
  low_pass(rumble, 350.0f);
  Signal hiss = noise(seconds, 263);
  high_pass(hiss, 1500.0f);
  low_pass(hiss, 7000.0f);
  Signal flutter = noise(seconds, 265);
  low_pass(flutter, 12.0f);
  normalise(flutter, 1.0f);
  for (std::size_t i = 0; i < hiss.size(); ++i) hiss[i] *= 0.7f + 0.3f * flutter[i];
  Signal s;
  mix_into(s, rumble, 1.0f);
  mix_into(s, hiss, 0.35f);
  make_loopable(s, 0.3f);
  return s;
}

// A rising major arpeggio that lands on a held chord: the finish line.
Signal level_win() {
  Signal s;
  std::size_t at = 0;
  for (int semis : {0, 4, 7, 12}) {
    Signal n = tone(note(semis), 0.22f, Wave::Triangle);
    exp_decay(n, 8.0f);
    mix_into(s, n, 0.55f, at);
    at += samples_for(0.11f);
  }
  for (int semis : {12, 16, 19}) {
    Signal n = tone(note(semis), 0.7f, Wave::Triangle);
    exp_decay(n, 3.5f);
    mix_into(s, n, 0.3f, at);
  }
  low_pass(s, 6500.0f);
  return s;
}

// Three falling minor steps, the last one long and dull: the player is out.
Signal level_lose() {
  Signal s;
  std::size_t at = 0;
  const int steps[] = {3, 0, -4};
  for (int i = 0; i < 3; ++i) {
    const float len = i == 2 ? 0.6f : 0.2f;
    Signal n = tone(note(steps[i] - 12), len, Wave::Square);
    exp_decay(n, i == 2 ? 3.0f : 7.0f);
    mix_into(s, n, 0.35f, at);
    at += samples_for(0.2f);
  }
  low_pass(s, 1500.0f);
  return s;
}
}  // namespace

void register_game_sounds() {
  // Levels at the volumes the game plays them: UI sounds (played at full volume) sit well
  // under impacts and shots, explosions on top, weather as a quiet bed under everything.
  add("click", click(), 0.4f);
  add("coin", coin(), 0.22f);
  add("purchase", purchase(), 0.45f);
  add("error", error_buzz(), 0.2f);
  add("level_win", level_win(), 0.5f);
  add("level_lose", level_lose(), 0.5f);
  // Hits and splats come again and again: each has variants a little higher and lower, with
  // their own noise, and the body picks one at random.
  add("hit_soft", thud(170.0f, 60.0f, 0.16f, 600.0f, 0.5f, 5), 0.45f);
  add("hit_soft_2", thud(196.0f, 70.0f, 0.14f, 700.0f, 0.5f, 6), 0.42f);
  add("hit_soft_3", thud(150.0f, 52.0f, 0.18f, 520.0f, 0.55f, 8), 0.47f);
  add("hit_hard", thud(150.0f, 42.0f, 0.28f, 1600.0f, 0.9f, 7), 0.85f);
  add("hit_hard_2", thud(172.0f, 50.0f, 0.25f, 1900.0f, 0.85f, 9), 0.8f);
  add("hit_hard_3", thud(132.0f, 36.0f, 0.31f, 1350.0f, 0.95f, 12), 0.85f);
  add("splat", splat(), 0.75f);
  add("splat_2", splat(13, 1.15f), 0.7f);
  add("splat_3", splat(17, 0.87f), 0.75f);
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
  add("shot_pistol", shot(7000.0f, 240.0f, 0.8f, 151), 0.85f);
  add("shot_rifle", shot(9000.0f, 200.0f, 1.0f, 161), 0.9f);
  add("shot_shotgun", shot(4500.0f, 150.0f, 1.5f, 171), 0.95f);
  add("cut", cut(181, 2600.0f), 0.8f);
  add("cut_heavy", cut(187, 1500.0f), 0.85f);
  add("stab", stab(), 0.85f);
  add("blast_small", blast(0.8f, 191), 0.9f);
  add("blast_big", blast(1.25f, 201), 0.95f);
  add("blast_atomic", blast(1.5f, 211), 0.98f);
  add("fuse", fuse(), 0.55f);
  add("clank_sword", clank(1850.0f, 221), 0.6f);
  add("clank_ground", clank(620.0f, 223), 0.6f);
  add("clank_gun", clank(430.0f, 227), 0.55f);
  add("calm_loop", calm_loop(), 0.35f, true);
  add("motor_loop", motor_loop(), 0.4f, true);
  add("propeller_loop", propeller_loop(), 0.35f, true);
  add("thruster_loop", thruster_loop(), 0.5f, true);
  add("heal", heal(), 0.6f);
  add("weapon_swap", weapon_swap(), 0.6f);
  // Breaking and clothing.
  add("glass_break", glass_break(321, 0.35f), 0.8f);
  add("glass_break_2", glass_break(323, 0.3f), 0.78f);
  add("glass_touch", glass_touch(), 0.4f);
  add("wood_break", wood_break(), 0.85f);
  add("wood_touch", wood_touch(), 0.45f);
  add("tv_break", tv_break(), 0.9f);
  add("ball_pop", ball_pop(), 0.7f);
  add("wear", wear(), 0.5f);
}

std::vector<engine::AudioClip> clip_variants(const std::string& name) {
  std::vector<engine::AudioClip> out;
  if (engine::AudioClip c = engine::find_clip(name)) out.push_back(c);
  for (int i = 2;; ++i) {
    engine::AudioClip c = engine::find_clip(name + "_" + std::to_string(i));
    if (!c) break;
    out.push_back(c);
  }
  return out;
}

}  // namespace content
