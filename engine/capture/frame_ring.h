#pragma once
// The last seconds of play as small frames, each kept LZ4-compressed so that a ring of them
// stays inside a fixed number of bytes.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace engine {

/// One frame of the ring: 24-bit RGB, top row first, compressed.
struct RingFrame {
  /// The compressed pixels, shared with snapshots.
  std::shared_ptr<const std::vector<std::uint8_t>> packed;
};

/// The last frames of the scene, compressed, within a count and a byte budget.
class FrameRing {
 public:
  /// Bytes a ring holds unless told otherwise (64 MiB).
  static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;

  /// A ring of at most `capacity` frames of w x h pixels in at most `budget` bytes
  /// (compressed frames plus the ring's own buffers).
  FrameRing(int width, int height, int capacity, std::size_t budget = kDefaultBudget);

  /// Appends w x h RGB pixels (3 bytes each); the oldest frames go when the count or the
  /// bytes would pass their bound. A frame that cannot fit even alone is dropped.
  void push_rgb(const std::uint8_t* rgb);
  /// Appends the newest frame once more (shared, counted again), for a slow frame.
  void repeat_last();
  /// The frames oldest first; the pointers stay valid after the ring moves on.
  [[nodiscard]] std::vector<RingFrame> snapshot() const;
  /// Unpacks a frame into w x h x 3 bytes; false when it is damaged.
  bool unpack(const RingFrame& f, std::vector<std::uint8_t>& rgb) const;
  /// Drops every frame.
  void clear();

  /// Frame width in pixels.
  [[nodiscard]] int width() const { return width_; }
  /// Frame height in pixels.
  [[nodiscard]] int height() const { return height_; }
  /// Most frames kept.
  [[nodiscard]] int capacity() const { return capacity_; }
  /// Frames kept now.
  [[nodiscard]] std::size_t size() const { return frames_.size(); }
  /// Bytes held: the compressed frames and the scratch buffer.
  [[nodiscard]] std::size_t bytes() const { return packed_bytes_ + scratch_.capacity(); }
  /// Most bytes held.
  [[nodiscard]] std::size_t budget() const { return budget_; }
  /// Bytes of one unpacked frame.
  [[nodiscard]] std::size_t frame_bytes() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3;
  }

 private:
  int width_, height_, capacity_;
  std::size_t budget_;
  std::deque<RingFrame> frames_;
  std::size_t packed_bytes_ = 0;
  std::vector<char> scratch_;  // worst-case compressed size of one frame
};

/// Area-averaged copy of sw x sh pixels of 0xRRGGBBAA into dw x dh RGB bytes.
void downscale_to_rgb(const std::uint32_t* src, int sw, int sh, int dw, int dh, std::uint8_t* out);

}  // namespace engine
