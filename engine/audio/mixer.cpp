#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The limiter lets go of a reduction over about a fifth of a second.
constexpr float kReleaseSeconds = 0.2f;
}  // namespace

Mixer::Mixer(int rate, int channels) : rate_(std::max(rate, 1)), channels_(std::max(channels, 1)) {
  voices_.reserve(kMaxVoices);
}

int Mixer::start(const std::shared_ptr<const ClipData>& clip, float volume, bool loop) {
  if (!clip || clip->samples.empty() || clip->sample_rate <= 0) return -1;
  std::lock_guard lock(mutex_);
  if (static_cast<int>(voices_.size()) >= kMaxVoices) return -1;
  Voice v;
  v.clip = clip;
  v.step = static_cast<double>(clip->sample_rate) / rate_;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  if (loop) v.loop_handle = next_handle_++;
  voices_.push_back(std::move(v));
  return loop ? voices_.back().loop_handle : 0;
}

bool Mixer::play(const std::shared_ptr<const ClipData>& clip, float volume) {
  return start(clip, volume, false) >= 0;
}

int Mixer::play_loop(const std::shared_ptr<const ClipData>& clip, float volume) {
  return start(clip, volume, true);
}

void Mixer::stop_loop(int handle) {
  if (handle < 0) return;
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.loop_handle == handle; });
}

void Mixer::set_loop_volume(int handle, float volume) {
  if (handle < 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.loop_handle == handle) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

int Mixer::active_voices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void Mixer::mix(std::int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  std::lock_guard lock(mutex_);
  sum_.assign(static_cast<std::size_t>(frames), 0.0f);
  for (Voice& v : voices_) {
    const std::vector<short>& s = v.clip->samples;
    const double len = static_cast<double>(s.size());
    const float gain = v.volume * kHeadroom / 32768.0f;
    for (int i = 0; i < frames; ++i) {
      if (v.pos >= len) {
        if (v.loop_handle < 0) break;
        v.pos = std::fmod(v.pos, len);
      }
      // Linear interpolation when the clip's rate is not the device's.
      const auto k = static_cast<std::size_t>(v.pos);
      const float frac = static_cast<float>(v.pos - static_cast<double>(k));
      const float a = s[k];
      const float b = k + 1 < s.size() ? s[k + 1] : (v.loop_handle >= 0 ? s[0] : 0.0f);
      sum_[static_cast<std::size_t>(i)] += (a + (b - a) * frac) * gain;
      v.pos += v.step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return v.loop_handle < 0 && v.pos >= static_cast<double>(v.clip->samples.size());
  });

  // Peak limiter: the gain drops at once to what keeps this sample under the ceiling and
  // recovers smoothly, so a loud moment is turned down without a single clipped sample.
  const float release = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate_)));
  for (int i = 0; i < frames; ++i) {
    const float x = sum_[static_cast<std::size_t>(i)];
    gain_ += (1.0f - gain_) * release;
    const float peak = std::fabs(x);
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    const float y = std::clamp(x * gain_, -kCeiling, kCeiling);
    const auto sample = static_cast<std::int16_t>(std::lround(y * 32767.0f));
    for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = sample;
  }
}

}  // namespace engine
