#pragma once
// Animated WebP from the ring's frames, one frame per step so that a caller can spread the
// work over a worker thread or over the gaps between frames.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/capture/frame_ring.h"

namespace engine {

/// How an animated WebP clip is made.
struct ClipSettings {
  /// Frames per second of the clip.
  int fps = 30;
  /// Lossy quality of the first try (0..100); a clip over max_bytes is made again smaller.
  float quality = 70.0f;
  int method = 2;  // libwebp's speed and size trade (0 fast .. 6 small)
  /// Largest clip in bytes; a larger try is made again at lower quality, then lower rate.
  std::size_t max_bytes = std::size_t{6} << 20;
};

/// Encodes ring frames into an animated WebP, a step at a time (or all at once with run()).
class ClipEncoder {
 public:
  /// Encodes `frames` of `ring` (w x h RGB) shown 1/fps apart. The ring's frames are shared,
  /// so the ring may move on meanwhile.
  ClipEncoder(const FrameRing& ring, std::vector<RingFrame> frames, ClipSettings settings = {});
  ~ClipEncoder();
  ClipEncoder(const ClipEncoder&) = delete;
  ClipEncoder& operator=(const ClipEncoder&) = delete;

  /// Encodes the next frame (or assembles the file after the last); false once finished.
  bool step();
  /// Runs every step.
  void run() {
    while (step()) {
    }
  }
  /// True once the file is made or the encoding failed.
  [[nodiscard]] bool finished() const { return finished_; }
  /// Share of the work done, 0..1 (a smaller second try starts again from half way). Safe
  /// to read from another thread while step() runs.
  [[nodiscard]] float progress() const { return progress_.load(std::memory_order_relaxed); }
  /// The .webp bytes; empty with a reason in error() when it failed.
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  /// Why the encoding failed; empty when it did not.
  [[nodiscard]] const std::string& error() const { return error_; }
  /// Frames in the finished clip.
  [[nodiscard]] int frame_count() const { return frames_in_clip_; }

 private:
  bool begin_try();
  void fail(const std::string& why);
  void update_progress();

  struct Lib;
  std::unique_ptr<Lib> lib_;
  int width_, height_;
  std::vector<RingFrame> frames_;
  ClipSettings settings_;
  std::vector<std::uint8_t> rgb_;
  const FrameRing* ring_;
  std::size_t next_ = 0;
  int stride_ = 1;  // every stride-th frame: a try past the size bound halves the rate
  float quality_ = 0;
  int tries_ = 0;
  int frames_in_clip_ = 0;
  bool finished_ = false;
  std::atomic<float> progress_{0.0f};
  std::vector<std::uint8_t> bytes_;
  std::string error_;
};

/// Timestamp in milliseconds of frame i of a clip at fps frames a second.
[[nodiscard]] int clip_timestamp_ms(int i, int fps);

}  // namespace engine
