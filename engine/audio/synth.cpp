/*
 * Builds sounds as vectors of float samples. Generators return a new Signal, the shaping functions
 * then change it in place, and to_clip turns the result into 16-bit PCM. Durations become sample
 * counts through samples_for, so every step of one chain needs the same rate, or times and cutoffs
 * shift. Mixing does not limit the level: sums may pass 1 until normalise scales them or to_clip
 * clamps them.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Phase in 0..1 to a sample of the wave.
float wave_at(Wave w, float phase) {
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    // Rises from -1 at phase 0 to 1 at 0.5 and falls back, so phases 0.25 and 0.75 both give 0.
    case Wave::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Wave::Saw:
      return 2.0f * phase - 1.0f;
  }
  return 0.0f;
}

// Small xorshift so noise does not disturb the game's random numbers.
struct Xorshift {
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 maps the 32-bit state to 0..2, and subtracting 1 centres it on zero.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};
}  // namespace

std::size_t samples_for(float seconds, int rate) {
  // The negated comparison also turns a NaN duration into 0 samples.
  if (!(seconds > 0.0f) || rate <= 0) return 0;
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate));
}

Signal tone(float freq, float seconds, Wave wave, int rate) {
  return sweep(freq, freq, seconds, wave, rate);
}

Signal sweep(float f0, float f1, float seconds, Wave wave, int rate) {
  Signal s(samples_for(seconds, rate));
  if (s.empty()) return s;
  // The 1 Hz floor keeps the ratio finite and positive for zero or negative frequencies.
  f0 = std::max(f0, 1.0f);
  f1 = std::max(f1, 1.0f);
  const float ratio = f1 / f0;
  const float n = static_cast<float>(s.size());
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Equal times give equal ratios: a sweep from 200 to 800 Hz is at 400 Hz halfway.
    const float f = f0 * std::pow(ratio, static_cast<float>(i) / n);
    s[i] = wave_at(wave, static_cast<float>(phase));
    // Phase is accumulated, not computed from time, so the wave stays continuous while the
    // frequency moves; wrapping keeps it in the 0..1 that wave_at expects.
    phase += static_cast<double>(f) / rate;
    phase -= std::floor(phase);
  }
  return s;
}

Signal noise(float seconds, std::uint32_t seed, int rate) {
  Signal s(samples_for(seconds, rate));
  // Xorshift can't leave a zero state, so seed 0 is replaced by a fixed non-zero one.
  Xorshift rng{seed == 0 ? 0x9e3779b9u : seed};
  for (float& v : s) v = rng.next();
  return s;
}

Signal noise_burst(float seconds, float decay_per_second, std::uint32_t seed, int rate) {
  Signal s = noise(seconds, seed, rate);
  exp_decay(s, decay_per_second, rate);
  return s;
}

void envelope(Signal& s, const Envelope& env, int rate) {
  const float n = static_cast<float>(s.size());
  const float a = static_cast<float>(samples_for(env.attack, rate));
  const float d = static_cast<float>(samples_for(env.decay, rate));
  const float r = std::min(static_cast<float>(samples_for(env.release, rate)), n);
  const float release_start = n - r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i);
    float g;
    if (t < a)
      g = t / a;
    else if (t < a + d)
      g = 1.0f - (1.0f - env.sustain) * (t - a) / d;
    else
      g = env.sustain;
    // The release scales whatever gain the earlier stages gave, so it may overlap attack or decay
    // in a short signal. With n = 10 and r = 4 it starts at sample 6 and leaves a quarter of the
    // gain at sample 9.
    if (t >= release_start && r > 0.0f) g *= (n - t) / r;
    s[i] *= g;
  }
}

void exp_decay(Signal& s, float per_second, int rate) {
  const float k = std::exp(-per_second / static_cast<float>(rate));
  float g = 1.0f;
  for (float& v : s) {
    v *= g;
    g *= k;
  }
}

void low_pass(Signal& s, float cutoff_hz, int rate) {
  const float dt = 1.0f / static_cast<float>(rate);
  const float rc = 1.0f / (kTwoPi * std::max(cutoff_hz, 1.0f));
  const float alpha = dt / (rc + dt);
  float y = 0.0f;
  for (float& v : s) {
    y += alpha * (v - y);
    v = y;
  }
}

void high_pass(Signal& s, float cutoff_hz, int rate) {
  const float dt = 1.0f / static_cast<float>(rate);
  const float rc = 1.0f / (kTwoPi * std::max(cutoff_hz, 1.0f));
  const float alpha = rc / (rc + dt);
  float y = 0.0f, prev = 0.0f;
  for (float& v : s) {
    // Only changes in the input feed y, so a constant input decays towards zero by alpha per
    // sample.
    y = alpha * (y + v - prev);
    prev = v;
    v = y;
  }
}

void mix_into(Signal& dst, const Signal& src, float gain, std::size_t offset) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void normalise(Signal& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  // A silent or empty signal has no peak to divide by and stays as it is.
  if (m <= 0.0f) return;
  const float g = peak / m;
  for (float& v : s) v *= g;
}

void fade_edges(Signal& s, float seconds, int rate) {
  // Capping at half the length keeps the two fades from overlapping.
  const std::size_t n = std::min(samples_for(seconds, rate), s.size() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void make_loopable(Signal& s, float crossfade_seconds, int rate) {
  // The new first sample is the old s[tail], which directly followed the new last sample, so the
  // wrap is continuous. Ten samples with n = 4 become six.
  const std::size_t n = std::min(samples_for(crossfade_seconds, rate), s.size() / 2);
  if (n == 0) return;
  const std::size_t tail = s.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    // Equal-power blend: the head fades in while the tail fades out.
    s[i] = s[i] * std::sin(g * std::numbers::pi_v<float> / 2) +
           s[tail + i] * std::cos(g * std::numbers::pi_v<float> / 2);
  }
  s.resize(tail);
}

std::shared_ptr<ClipData> to_clip(const std::string& name, const Signal& s, int rate) {
  auto clip = std::make_shared<ClipData>();
  clip->name = name;
  clip->sample_rate = rate;
  clip->samples.reserve(s.size());
  for (float v : s) {
    // NaN would pass through clamp, so non-finite samples become silence first.
    const float c = std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f);
    clip->samples.push_back(static_cast<short>(std::lround(c * 32767.0f)));
  }
  return clip;
}

}  // namespace engine::synth
