#pragma once
// Mixes the playing clips into the device's 16-bit stream. Voices are summed in float and a
// limiter keeps the sum below full scale, so many sounds at once (a ragdoll hitting a wall
// with every limb) get quieter together instead of clipping.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

/// Software mixer of mono clips into the device's buffer, with a limiter.
class Mixer {
 public:
  /// Most sounds at once; a further one-shot is dropped.
  static constexpr int kMaxVoices = 32;
  /// Level every voice is scaled by before the limiter: a single clip at full volume plays
  /// at this level, a few together rarely reach the limiter.
  static constexpr float kHeadroom = 0.7f;
  /// The loudest sample the limiter lets through (full scale is 1).
  static constexpr float kCeiling = 0.95f;

  /// Output rate and channel count of the device (each channel gets the same mono mix).
  Mixer(int rate, int channels);

  /// Starts a clip at a volume (0..1); false when every voice is busy or the clip is empty.
  bool play(const std::shared_ptr<const ClipData>& clip, float volume);
  /// Starts a looping clip; its handle, or -1.
  int play_loop(const std::shared_ptr<const ClipData>& clip, float volume);
  /// Stops a loop; an unknown handle does nothing.
  void stop_loop(int handle);
  /// Sets a playing loop's volume (clamped to 0..1).
  void set_loop_volume(int handle, float volume);
  /// Fills `frames` frames of interleaved 16-bit samples and advances the voices. Thread
  /// safe against the calls above (the device calls it from its own thread).
  void mix(std::int16_t* out, int frames);
  /// Voices playing now.
  [[nodiscard]] int active_voices() const;
  /// Current gain of the limiter (1 when it is not holding anything down).
  [[nodiscard]] float limiter_gain() const { return gain_; }

 private:
  struct Voice {
    std::shared_ptr<const ClipData> clip;
    double pos = 0.0;  // in clip samples
    double step = 1.0;
    float volume = 1.0f;
    int loop_handle = -1;  // -1 for a one-shot
  };
  int start(const std::shared_ptr<const ClipData>& clip, float volume, bool loop);

  int rate_;
  int channels_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<float> sum_;
  float gain_ = 1.0f;
  int next_handle_ = 0;
};

}  // namespace engine
