#pragma once
// Small synthesis helpers for making clips at start-up. Signals are float samples in -1..1
// at a given rate; to_clip turns one into 16-bit PCM.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine::synth {

/// Mono samples in -1..1 (louder ones are clamped when made a clip).
using Signal = std::vector<float>;

/// Sample rate of every synthesised sound.
constexpr int kRate = 44100;

/// Shape of a tone's wave.
enum class Wave { Sine, Square, Triangle, Saw };

/// Attack/decay/sustain/release in seconds; sustain is a level 0..1 held until the release.
struct Envelope {
  /// Seconds to full level.
  float attack = 0.005f;
  /// Seconds from full level down to sustain.
  float decay = 0.05f;
  /// Level 0..1 held until the release.
  float sustain = 0.6f;
  /// Seconds from sustain to silence at the end.
  float release = 0.1f;
};

/// Number of samples for a duration (never negative).
[[nodiscard]] std::size_t samples_for(float seconds, int rate = kRate);

/// A steady tone of one frequency.
[[nodiscard]] Signal tone(float freq, float seconds, Wave wave = Wave::Sine, int rate = kRate);
/// A tone gliding from f0 to f1 (exponentially, so the pitch moves evenly).
[[nodiscard]] Signal sweep(float f0, float f1, float seconds, Wave wave = Wave::Sine,
                           int rate = kRate);
/// White noise from a seeded generator (the same seed gives the same burst).
[[nodiscard]] Signal noise(float seconds, std::uint32_t seed = 1, int rate = kRate);
/// White noise with an exponential fade: a burst.
[[nodiscard]] Signal noise_burst(float seconds, float decay_per_second, std::uint32_t seed = 1,
                                 int rate = kRate);

/// Multiplies the signal by the ADSR envelope over its length.
void envelope(Signal& s, const Envelope& env, int rate = kRate);
/// Multiplies by exp(-rate*t): the usual percussive fade.
void exp_decay(Signal& s, float per_second, int rate = kRate);
/// One-pole low-pass; lower cutoff gives a duller sound.
void low_pass(Signal& s, float cutoff_hz, int rate = kRate);
/// One-pole high-pass.
void high_pass(Signal& s, float cutoff_hz, int rate = kRate);
/// Adds src * gain into dst starting at offset (dst grows as needed).
void mix_into(Signal& dst, const Signal& src, float gain = 1.0f, std::size_t offset = 0);
/// Scales so the loudest sample reaches peak.
void normalise(Signal& s, float peak = 0.9f);
/// Short fades at both ends so a clip starts and stops without a click.
void fade_edges(Signal& s, float seconds = 0.003f, int rate = kRate);
/// Blends the tail into the head so the signal loops without a seam (it gets shorter).
void make_loopable(Signal& s, float crossfade_seconds, int rate = kRate);

/// 16-bit clip named `name` from the signal (samples clamped to -1..1).
[[nodiscard]] std::shared_ptr<ClipData> to_clip(const std::string& name, const Signal& s,
                                                int rate = kRate);

}  // namespace engine::synth
