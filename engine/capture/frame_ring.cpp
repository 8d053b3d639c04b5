/*
 * Keeps a sliding window of LZ4-packed RGB frames under a frame count and a byte budget, and
 * shrinks 32-bit pixels to RGB. A push compresses into a reused scratch buffer, evicts from the
 * front until the frame fits, then stores a copy cut to the packed size. Snapshots share the
 * packed buffers, so eviction does not take them from a reader. packed_bytes_ must change with
 * every push and pop, because the budget test relies on it. The class takes no lock of its own.
 */
#include "engine/capture/frame_ring.h"

#include <lz4.h>

#include <algorithm>
#include <cmath>

namespace engine {

FrameRing::FrameRing(int width, int height, int capacity, std::size_t budget)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      capacity_(std::max(1, capacity)),
      budget_(budget) {
  const std::size_t raw = frame_bytes();
  // A frame above LZ4's input limit leaves scratch_ empty, and push_rgb() then ignores every
  // frame.
  if (raw <= static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE))
    scratch_.resize(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(raw))));
}

void FrameRing::push_rgb(const std::uint8_t* rgb) {
  if (!rgb || scratch_.empty()) return;
  const int n =
      LZ4_compress_default(reinterpret_cast<const char*>(rgb), scratch_.data(),
                           static_cast<int>(frame_bytes()), static_cast<int>(scratch_.size()));
  if (n <= 0) return;
  const std::size_t size = static_cast<std::size_t>(n);
  // Tested before the eviction loop, so a frame too big for the budget does not empty the ring for
  // nothing.
  if (size + scratch_.capacity() > budget_) return;
  while (!frames_.empty() &&
         (static_cast<int>(frames_.size()) >= capacity_ || bytes() + size > budget_)) {
    packed_bytes_ -= frames_.front().packed->capacity();
    frames_.pop_front();
  }
  auto packed = std::make_shared<std::vector<std::uint8_t>>(scratch_.begin(), scratch_.begin() + n);
  // Counts capacity, the same measure that eviction subtracts, so the total returns to zero when
  // the ring empties.
  packed_bytes_ += packed->capacity();
  frames_.push_back({std::move(packed)});
}

void FrameRing::repeat_last() {
  if (frames_.empty()) return;
  RingFrame last = frames_.back();
  // The shared buffer is charged in full for each entry, so each pop can subtract its own amount
  // without checking for sharing.
  const std::size_t size = last.packed->capacity();
  // Stops at one frame, so the newest picture is kept even when there is no room to repeat it.
  while (frames_.size() > 1 &&
         (static_cast<int>(frames_.size()) >= capacity_ || bytes() + size > budget_)) {
    packed_bytes_ -= frames_.front().packed->capacity();
    frames_.pop_front();
  }
  // Reached with capacity 1, for example: the single frame stays and nothing is added.
  if (bytes() + size > budget_ || static_cast<int>(frames_.size()) >= capacity_) return;
  packed_bytes_ += size;
  frames_.push_back(std::move(last));
}

std::vector<RingFrame> FrameRing::snapshot() const {
  // Copies the shared pointers, not the pixels.
  return {frames_.begin(), frames_.end()};
}

bool FrameRing::unpack(const RingFrame& f, std::vector<std::uint8_t>& rgb) const {
  if (!f.packed) return false;
  rgb.resize(frame_bytes());
  const int n = LZ4_decompress_safe(
      reinterpret_cast<const char*>(f.packed->data()), reinterpret_cast<char*>(rgb.data()),
      static_cast<int>(f.packed->size()), static_cast<int>(rgb.size()));
  // LZ4 returns the bytes written or a negative error, so a frame that unpacks to fewer bytes than
  // this ring's frame size also fails.
  return n == static_cast<int>(rgb.size());
}

void FrameRing::clear() {
  frames_.clear();
  packed_bytes_ = 0;
}

void downscale_to_rgb(const std::uint32_t* src, int sw, int sh, int dw, int dh, std::uint8_t* out) {
  if (!src || !out || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const double fx = static_cast<double>(sw) / dw, fy = static_cast<double>(sh) / dh;
  // The source pixels whose centres fall inside each output pixel, worked out once: every
  // source pixel counts towards exactly one output pixel.
  const auto first = [](int i, double f, int size) {
    // Source pixel k has its centre at k + 0.5, which gives this rounding. Shrinking 6 pixels to 4
    // makes f 1.5 and the starts 0, 1, 3 and 4, so the spans are 1, 2, 1 and 2 pixels wide.
    return std::clamp(static_cast<int>(std::ceil(i * f - 0.5)), 0, size - 1);
  };
  std::vector<int> x0(static_cast<std::size_t>(dw)), x1(static_cast<std::size_t>(dw));
  int widest = 0;
  for (int x = 0; x < dw; ++x) {
    x0[static_cast<std::size_t>(x)] = first(x, fx, sw);
    // The end is at least one past the start, so when enlarging each output pixel still has a
    // source pixel and the divisor n is not zero.
    x1[static_cast<std::size_t>(x)] =
        std::max(x0[static_cast<std::size_t>(x)] + 1,
                 std::min(sw, static_cast<int>(std::ceil((x + 1) * fx - 0.5))));
    widest = std::max(widest, x1[static_cast<std::size_t>(x)] - x0[static_cast<std::size_t>(x)]);
  }
  for (int y = 0; y < dh; ++y) {
    const int y0 = first(y, fy, sh);
    const int y1 = std::max(y0 + 1, std::min(sh, static_cast<int>(std::ceil((y + 1) * fy - 0.5))));
    std::uint8_t* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) * 3;
    if (y1 - y0 <= 2 && widest <= 2) {
      // Up to 2 x 2 source pixels an output pixel (the usual 1.5 times down): no inner loops.
      const std::uint32_t* p0 = src + static_cast<std::size_t>(y0) * static_cast<std::size_t>(sw);
      const std::uint32_t* p1 =
          src + static_cast<std::size_t>(y1 - 1) * static_cast<std::size_t>(sw);
      const std::uint32_t rows = static_cast<std::uint32_t>(y1 - y0);
      for (int x = 0; x < dw; ++x) {
        const int xa = x0[static_cast<std::size_t>(x)];
        // Inclusive here, unlike the exclusive xb of the general loop below.
        const int xb = x1[static_cast<std::size_t>(x)] - 1;
        const std::uint32_t n = rows * static_cast<std::uint32_t>(xb - xa + 1);
        std::uint32_t v[4] = {p0[xa], p0[xb], rows > 1 ? p1[xa] : 0u, rows > 1 ? p1[xb] : 0u};
        // With a single column p0[xb] is the same pixel as p0[xa], so the copies are zeroed to
        // match n, which counts it once.
        if (xb == xa) v[1] = v[3] = 0;
        std::uint32_t r = 0, g = 0, b = 0;
        for (std::uint32_t q : v) {
          // Red sits in the top byte; the lowest byte, alpha, is dropped.
          r += q >> 24;
          g += (q >> 16) & 0xffu;
          b += (q >> 8) & 0xffu;
        }
        // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4 = 2, not 1.
        row[x * 3 + 0] = static_cast<std::uint8_t>((r + n / 2) / n);
        row[x * 3 + 1] = static_cast<std::uint8_t>((g + n / 2) / n);
        row[x * 3 + 2] = static_cast<std::uint8_t>((b + n / 2) / n);
      }
      continue;
    }
    for (int x = 0; x < dw; ++x) {
      std::uint32_t r = 0, g = 0, b = 0, n = 0;
      const int xa = x0[static_cast<std::size_t>(x)], xb = x1[static_cast<std::size_t>(x)];
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint32_t* p = src + static_cast<std::size_t>(sy) * static_cast<std::size_t>(sw);
        for (int sx = xa; sx < xb; ++sx) {
          const std::uint32_t v = p[sx];
          r += v >> 24;
          g += (v >> 16) & 0xffu;
          b += (v >> 8) & 0xffu;
          ++n;
        }
      }
      row[x * 3 + 0] = static_cast<std::uint8_t>((r + n / 2) / n);
      row[x * 3 + 1] = static_cast<std::uint8_t>((g + n / 2) / n);
      row[x * 3 + 2] = static_cast<std::uint8_t>((b + n / 2) / n);
    }
  }
}

}  // namespace engine
