#include "engine/capture/capture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_layer.h"

namespace engine {

namespace {
double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Capture::Capture(CaptureSettings settings) : settings_(settings) {
  settings_.fps = std::max(1, settings_.fps);
  settings_.seconds = std::max(1, settings_.seconds);
  settings_.height = std::max(16, settings_.height);
  settings_.clip.fps = settings_.fps;
}

Capture::~Capture() {
  if (worker_.joinable()) worker_.join();
}

Capture* Capture::current() {
  return Stage::current_service<Capture>();
}

void Capture::say(std::string text) {
  message_ = std::move(text);
  ++message_serial_;
  log_info("capture: ", message_);
}

int Capture::frames_due() {
  if (!stage_ || encoder_) return 0;
  const Time& t = stage_->time;
  // One look per loop frame, whichever draw comes first.
  if (t.frame_count() == last_frame_) return 0;
  last_frame_ = t.frame_count();
  const double period = 1.0 / settings_.fps;
  const double now = t.real_time();
  // The first look takes a frame at once.
  const double dt =
      last_time_ < 0.0 ? std::max(period, double{t.unscaled_delta_time()}) : now - last_time_;
  last_time_ = now;
  // A stopped game adds nothing worth watching; slow motion is kept as the player saw it.
  if (t.time_scale() <= 0.0f) return 0;
  // A frame slower than the ring's rate counts twice, so the clip keeps its real length.
  clock_ = std::min(clock_ + dt, 3.0 * period);
  const int n = std::min(2, static_cast<int>((clock_ + 1e-4) / period));
  clock_ = std::max(0.0, clock_ - n * period);
  return n;
}

void Capture::world_drawn(Renderer& r) {
  if (settings_.small_ring_frames) return;
  const int n = frames_due();
  if (n == 0) return;
  std::vector<std::uint32_t> px = r.read_pixels();
  take_frame(px, r.width(), r.height(), n);
}

void Capture::take_frame(const std::vector<std::uint32_t>& px, int w, int h, int copies) {
  if (w <= 0 || h <= 0 || px.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return;
  const int rh = std::min(settings_.height, h);
  int rw = static_cast<int>(std::lround(static_cast<double>(w) * rh / h));
  rw = std::clamp(rw, 1, settings_.max_width);
  if (!ring_ || ring_->width() != rw || ring_->height() != rh)
    ring_ =
        std::make_unique<FrameRing>(rw, rh, settings_.fps * settings_.seconds, settings_.budget);
  rgb_.resize(ring_->frame_bytes());
  downscale_to_rgb(px.data(), w, h, rw, rh, rgb_.data());
  ring_->push_rgb(rgb_.data());
  for (int i = 1; i < copies; ++i) ring_->repeat_last();
}

void Capture::draw_small_ring_frame() {
  const int n = frames_due();
  if (n == 0 || !renderer_) return;
  const int w = renderer_->width(), h = renderer_->height();
  if (w <= 0 || h <= 0) return;
  const int rh = std::min(settings_.height, h);
  const int rw = std::clamp(static_cast<int>(std::lround(static_cast<double>(w) * rh / h)), 1,
                            settings_.max_width);
  if (!ring_renderer_ || ring_renderer_->width() != rw || ring_renderer_->height() != rh) {
    std::string error;
    ring_renderer_ = Renderer::create_offscreen(rw, rh, &error);
    if (!ring_renderer_) {
      // Recorded as before rather than not at all.
      log_error("capture: ", error);
      settings_.small_ring_frames = false;
      return;
    }
  }
  ScreenLayer* layer = stage_->service<ScreenLayer>();
  WorldTap* tap = stage_->service<WorldTap>();
  stage_->set_service<ScreenLayer>(nullptr);
  stage_->set_service<WorldTap>(nullptr);
  ring_renderer_->draw(*stage_);
  stage_->set_service<ScreenLayer>(layer);
  stage_->set_service<WorldTap>(tap);
  take_frame(ring_renderer_->read_pixels(), rw, rh, n);
}

std::vector<std::uint32_t> Capture::scene_pixels(int& width, int& height) {
  width = height = 0;
  if (!renderer_ || !stage_) return {};
  // Drawn once more with neither the controls nor the ring listening.
  ScreenLayer* layer = stage_->service<ScreenLayer>();
  WorldTap* tap = stage_->service<WorldTap>();
  stage_->set_service<ScreenLayer>(nullptr);
  stage_->set_service<WorldTap>(nullptr);
  renderer_->draw(*stage_);
  stage_->set_service<ScreenLayer>(layer);
  stage_->set_service<WorldTap>(tap);
  width = renderer_->width();
  height = renderer_->height();
  std::vector<std::uint32_t> px = renderer_->read_pixels();
  // A browser shows whatever its canvas holds when the frame ends: the frame goes back as
  // the player saw it, controls and all (the ring has had its look at this frame already).
  if (!renderer_->is_offscreen()) renderer_->draw(*stage_);
  return px;
}

std::vector<std::uint8_t> Capture::scene_png() {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px = scene_pixels(w, h);
  if (px.empty()) return {};
  return encode_png(w, h, px);
}

void Capture::save_screenshot() {
  std::vector<std::uint8_t> png = scene_png();
  if (png.empty()) {
    say("Screenshot failed: nothing to draw with");
    return;
  }
  std::string where;
  if (!sink_) {
    say("Screenshot failed: no place to save it");
  } else if (sink_(capture_file_name("png"), png, where)) {
    say("Screenshot " + where);
  } else {
    say("Screenshot failed: " + where);
  }
}

bool Capture::request_clip() {
  if (encoder_) {
    say("A clip is being saved already");
    return false;
  }
  if (!ring_ || ring_->size() == 0) {
    say("Nothing recorded yet");
    return false;
  }
  encoder_ = std::make_unique<ClipEncoder>(*ring_, ring_->snapshot(), settings_.clip);
  clip_started_ = wall_seconds();
  if (settings_.worker_thread) {
    worker_done_ = false;
    worker_ = std::thread([this] {
      encoder_->run();
      worker_done_ = true;
    });
  }
  return true;
}

void Capture::finish_clip() {
  if (worker_.joinable()) worker_.join();
  std::unique_ptr<ClipEncoder> enc = std::move(encoder_);
  log_info("capture: clip of ", enc->frame_count(), " frames of ", ring_->width(), "x",
           ring_->height(), ", ", enc->bytes().size() / 1024, " KB, encoded in ",
           wall_seconds() - clip_started_, " s; ring ", ring_->size(), " frames in ",
           ring_->bytes() / 1024, " KB");
  if (enc->bytes().empty()) {
    say("Clip failed: " + enc->error());
    return;
  }
  std::string where;
  if (!sink_)
    say("Clip failed: no place to save it");
  else if (sink_(capture_file_name("webp"), enc->bytes(), where))
    say("Clip " + where);
  else
    say("Clip failed: " + where);
}

void Capture::end_frame() {
  if (screenshot_pending_) {
    screenshot_pending_ = false;
    save_screenshot();
  }
  if (settings_.small_ring_frames && !draws_own_frames && stage_) draw_small_ring_frame();
  if (draws_own_frames && renderer_) {
    if (const int n = frames_due()) {
      int w = 0, h = 0;
      std::vector<std::uint32_t> px = scene_pixels(w, h);
      take_frame(px, w, h, n);
    }
  }
  if (!encoder_) return;
  if (settings_.worker_thread) {
    if (worker_done_) finish_clip();
    return;
  }
  // No threads: encode frames until this frame's slice is used, at least one.
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double>(settings_.slice_seconds);
  while (encoder_->step() && Clock::now() < until) {
  }
  if (encoder_->finished()) finish_clip();
}

std::vector<std::uint8_t> Capture::encode_clip_now(std::string& error) {
  if (encoder_) {
    if (worker_.joinable()) worker_.join();
    encoder_.reset();
  }
  if (!ring_ || ring_->size() == 0) {
    error = "nothing recorded";
    return {};
  }
  ClipEncoder enc(*ring_, ring_->snapshot(), settings_.clip);
  enc.run();
  if (enc.bytes().empty()) error = enc.error();
  return enc.bytes();
}

std::string capture_file_name(const std::string& ext) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return std::string("ragyard-") + stamp + "." + ext;
}

}  // namespace engine
