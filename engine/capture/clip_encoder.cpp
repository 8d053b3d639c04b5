/*
 * Turns a list of ring frames into an animated WebP in memory, one frame per step() call. The
 * constructor starts the first try, each step unpacks and adds a frame, and the step after the
 * last frame assembles the file. A result over max_bytes sends the whole clip round again from its
 * first frame, at lower quality or a lower frame rate. The ring must outlive the encoder, which
 * unpacks through a kept pointer to it.
 */
#include "engine/capture/clip_encoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxTries = 5;
}

// Owns the libwebp encoder. reset() nulls the handle after deleting it, so a later reset or the
// destructor does not free it twice.
struct ClipEncoder::Lib {
  WebPAnimEncoder* enc = nullptr;
  WebPConfig config{};
  ~Lib() { reset(); }
  void reset() {
    if (enc) WebPAnimEncoderDelete(enc);
    enc = nullptr;
  }
};

int clip_timestamp_ms(int i, int fps) {
  if (fps <= 0) fps = 1;
  // Computed from the index rather than by adding a rounded step, so rounding does not pile up: at
  // 30 fps frames 1, 2 and 3 fall at 33, 67 and 100 ms.
  return static_cast<int>(std::lround(static_cast<double>(i) * 1000.0 / fps));
}

ClipEncoder::ClipEncoder(const FrameRing& ring, std::vector<RingFrame> frames,
                         ClipSettings settings)
    : lib_(std::make_unique<Lib>()),
      width_(ring.width()),
      height_(ring.height()),
      frames_(std::move(frames)),
      settings_(settings),
      ring_(&ring),
      quality_(std::clamp(settings.quality, 0.0f, 100.0f)) {
  if (settings_.fps <= 0) settings_.fps = 30;
  if (frames_.empty()) {
    fail("nothing recorded yet");
    return;
  }
  begin_try();
}

// Defined here because unique_ptr needs the full Lib type to delete it.
ClipEncoder::~ClipEncoder() = default;

void ClipEncoder::fail(const std::string& why) {
  error_ = why;
  bytes_.clear();
  lib_->reset();
  finished_ = true;
  progress_ = 1.0f;
}

bool ClipEncoder::begin_try() {
  // The previous encoder and counters are dropped, while quality_ and stride_ carry over from the
  // try before.
  lib_->reset();
  ++tries_;
  next_ = 0;
  frames_in_clip_ = 0;
  WebPAnimEncoderOptions opt;
  if (!WebPAnimEncoderOptionsInit(&opt) || !WebPConfigInit(&lib_->config)) {
    fail("libwebp version mismatch");
    return false;
  }
  // Zero makes the animation loop forever.
  opt.anim_params.loop_count = 0;
  opt.allow_mixed = 0;
  // No threads: the bytes must not depend on scheduling.
  lib_->config.thread_level = 0;
  lib_->config.quality = quality_;
  lib_->config.method = std::clamp(settings_.method, 0, 6);
  lib_->enc = WebPAnimEncoderNew(width_, height_, &opt);
  if (!lib_->enc) {
    fail("cannot start the clip encoder");
    return false;
  }
  return true;
}

bool ClipEncoder::step() {
  if (finished_) return false;
  // Every frame of the ring, a stride apart: the clip's own frame i shows at i / (fps/stride).
  const int fps = std::max(1, settings_.fps / stride_);
  if (next_ < frames_.size()) {
    if (!ring_->unpack(frames_[next_], rgb_)) {
      fail("a recorded frame is damaged");
      return false;
    }
    WebPPicture pic;
    if (!WebPPictureInit(&pic)) {
      fail("libwebp version mismatch");
      return false;
    }
    pic.width = width_;
    pic.height = height_;
    pic.use_argb = 1;
    bool ok = WebPPictureImportRGB(&pic, rgb_.data(), width_ * 3) != 0 &&
              WebPAnimEncoderAdd(lib_->enc, &pic, clip_timestamp_ms(frames_in_clip_, fps),
                                 &lib_->config) != 0;
    // Freed before the result is checked, so the failure path releases the picture too.
    WebPPictureFree(&pic);
    if (!ok) {
      fail("the clip encoder failed on a frame");
      return false;
    }
    ++frames_in_clip_;
    next_ += static_cast<std::size_t>(stride_);
    update_progress();
    return true;
  }
  // The end: the last frame's time closes the animation.
  WebPData out;
  WebPDataInit(&out);
  const bool ok = WebPAnimEncoderAdd(lib_->enc, nullptr, clip_timestamp_ms(frames_in_clip_, fps),
                                     nullptr) != 0 &&
                  WebPAnimEncoderAssemble(lib_->enc, &out) != 0;
  if (!ok) {
    WebPDataClear(&out);
    fail("the clip encoder could not assemble the file");
    return false;
  }
  bytes_.assign(out.bytes, out.bytes + out.size);
  WebPDataClear(&out);
  if (bytes_.size() <= settings_.max_bytes) {
    lib_->reset();
    finished_ = true;
    update_progress();
    return false;
  }
  if (tries_ >= kMaxTries) {
    fail("the clip stays over " + std::to_string(settings_.max_bytes / 1024) + " KB");
    return false;
  }
  // Too big: lower the quality, and below a floor halve the frame rate instead.
  bytes_.clear();
  // Starting at 70, the tries run at quality 70, 45 and 20, then at 20 with half and a quarter of
  // the frames.
  if (quality_ > 30.0f)
    quality_ = std::max(20.0f, quality_ - 25.0f);
  else
    stride_ *= 2;
  begin_try();
  update_progress();
  // begin_try() can fail by itself, which sets finished_ and ends the stepping.
  return !finished_;
}

void ClipEncoder::update_progress() {
  if (finished_) {
    progress_ = 1.0f;
    return;
  }
  // With a stride above 1, next_ can jump past the end, hence the cap at 1.
  const float share =
      std::min(1.0f, static_cast<float>(next_) / static_cast<float>(frames_.size()));
  // The last 5% is left for assembling the file. Halfway through any later try this gives 0.5 +
  // 0.5 * 0.45 = 0.725.
  progress_ = tries_ <= 1 ? share * 0.95f : 0.5f + share * 0.45f;
}

}  // namespace engine
