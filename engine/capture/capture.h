#pragma once
// Screenshots of the scene without the on-screen controls, and the last seconds of play as
// an animated WebP. The host makes one per runtime and attaches it; the game reaches it with
// Capture::current() (nullptr when the host made none, as in tests).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/capture/clip_encoder.h"
#include "engine/capture/frame_ring.h"
#include "engine/render/world_tap.h"

namespace engine {

class Runtime;
class Stage;

/// What the capture records and how it makes a clip of it.
struct CaptureSettings {
  int height = 480;  // ring frames are this high, as wide as the screen's shape makes them
  /// Widest ring frame in pixels.
  int max_width = 1280;
  /// Ring frames per second.
  int fps = 30;
  /// Seconds the ring keeps, and so the longest clip.
  int seconds = 8;
  /// Bytes the ring may hold; the oldest frames go to stay within it.
  std::size_t budget = FrameRing::kDefaultBudget;
  /// Encode on a worker thread; false encodes in slices inside end_frame() (the browser).
  bool worker_thread = true;
  /// Time one end_frame() slice may spend on the clip when there is no worker thread.
  double slice_seconds = 0.006;
  /// Draw each ring frame at the ring's own size on a software renderer of its own instead
  /// of reading the window's frame back: in a browser a read-back of the canvas at device
  /// pixels stalls the page until the compositor has finished the frame.
  bool small_ring_frames = false;
  /// How the clip is encoded.
  ClipSettings clip;
};

/// Keeps the last seconds of the drawn scene and makes screenshots and clips of them.
class Capture : public WorldTap {
 public:
  /// Stores a finished file: `name` is a bare file name. True with a line for the player in
  /// `message` ("Saved to ..."), or false with the reason in it.
  using Sink = std::function<bool(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                  std::string& message)>;

  /// Capture with these settings; the host attaches it and gives it a renderer.
  explicit Capture(CaptureSettings settings = {});
  ~Capture() override;
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  /// The calling runtime's capture, or nullptr.
  static Capture* current();

  // ---- for the game ------------------------------------------------------------------
  /// Saves a PNG of the scene without the controls at the end of this frame.
  void request_screenshot() { screenshot_pending_ = true; }
  /// Starts saving the recorded seconds as a clip; false (with a message) when a clip is
  /// being made already or nothing is recorded.
  bool request_clip();
  /// True while a clip is being encoded.
  [[nodiscard]] bool busy() const { return encoder_ != nullptr; }
  /// Share of the clip encoded, 0..1.
  [[nodiscard]] float progress() const { return encoder_ ? encoder_->progress() : 0.0f; }
  /// The last line for the player and a number that grows with each new one.
  [[nodiscard]] const std::string& message() const { return message_; }
  /// Grows by one with each new message.
  [[nodiscard]] int message_serial() const { return message_serial_; }
  /// PNG bytes of the scene as it stands, drawn without the controls; empty without a
  /// renderer.
  [[nodiscard]] std::vector<std::uint8_t> scene_png();
  /// The same as pixels (0xRRGGBBAA, top row first) with their size.
  [[nodiscard]] std::vector<std::uint32_t> scene_pixels(int& width, int& height);

  // ---- for the host ------------------------------------------------------------------
  /// Where scene drawings come from (a window's or an off-screen renderer); not owned.
  void set_renderer(Renderer* r) { renderer_ = r; }
  /// Where finished screenshots and clips go; with none, each fails with a message.
  void set_sink(Sink sink) { sink_ = std::move(sink); }
  /// Headless: end_frame() draws each frame the ring needs itself.
  bool draws_own_frames = false;
  /// After the frame is drawn: a pending screenshot, a headless ring frame, the clip's
  /// progress and its file once done.
  void end_frame();
  /// Encodes the recorded seconds at once (waiting for a clip under way first).
  [[nodiscard]] std::vector<std::uint8_t> encode_clip_now(std::string& error);
  /// The recorded frames; nullptr before the first.
  [[nodiscard]] const FrameRing* ring() const { return ring_.get(); }
  /// The settings it was made with.
  [[nodiscard]] const CaptureSettings& settings() const { return settings_; }

  void world_drawn(Renderer& r) override;
  /// Called by attach_capture().
  void attach(Stage* stage) { stage_ = stage; }

 private:
  /// How many ring frames this loop frame stands for: 0, 1, or 2 when the game runs slower
  /// than the ring's rate (asked at most once a frame).
  int frames_due();
  void take_frame(const std::vector<std::uint32_t>& px, int w, int h, int copies);
  void draw_small_ring_frame();
  void finish_clip();
  void say(std::string text);
  void save_screenshot();

  CaptureSettings settings_;
  Stage* stage_ = nullptr;
  Renderer* renderer_ = nullptr;
  Sink sink_;
  std::unique_ptr<FrameRing> ring_;
  std::unique_ptr<Renderer> ring_renderer_;  // small_ring_frames: sized to the ring
  std::vector<std::uint8_t> rgb_;
  double clock_ = 0.0;  // real seconds since the last ring frame
  double last_time_ = -1.0;
  long last_frame_ = -1;
  bool screenshot_pending_ = false;
  std::unique_ptr<ClipEncoder> encoder_;
  std::thread worker_;
  double clip_started_ = 0.0;  // wall seconds, for the log line only
  std::atomic<bool> worker_done_{false};
  std::string message_;
  int message_serial_ = 0;
};

/// Makes `c` rt's capture: the game finds it, the renderer shows it each world. nullptr
/// detaches.
void attach_capture(Runtime& rt, Capture* c);

/// A file name for a capture taken now: ragyard-YYYYMMDD-HHMMSS.ext.
[[nodiscard]] std::string capture_file_name(const std::string& ext);

}  // namespace engine
