#pragma once
// Headless harness: a fresh runtime with recording backends, whole frames in the loop's
// order with a fixed frame time, scripted input, captured log lines and sounds.
#include <string>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "engine/time/time.h"

namespace engine::testing {

/// A headless runtime for tests, bound as the current one while the harness lives.
class Harness {
 public:
  /// frame_dt: seconds per frame (also advances real time by the same amount).
  explicit Harness(float frame_dt = 1.0f / 60.0f, std::uint64_t seed = 1);
  ~Harness();

  /// The harness's runtime.
  Runtime& runtime() { return rt_; }
  /// The scene loaded now.
  Scene& scene() { return rt_.scene(); }
  /// New object in the current scene (lifecycle starts at once).
  Object& create(const std::string& name, Object* parent = nullptr);
  /// A camera object tagged "MainCamera" at (x, y) with the given half-height.
  Camera& add_camera(Vec2 position = {}, float size = 5.0f);

  /// Runs n whole frames.
  void frame(int n = 1);
  /// Runs frames until at least `seconds` of frame time passed.
  void run_for(float seconds);

  // Scripted input, applied at the next frame. Screen pixels, top-left origin.
  void pointer_to(Vec2 screen);
  /// Presses the primary button at the pointer.
  void press();
  /// Releases the primary button.
  void release();
  /// Pointer to the screen point over this world point (through the main camera).
  void pointer_to_world(Vec2 world);
  /// A touch event, as the platform would send it.
  void touch(int id, TouchPhase phase, Vec2 screen);
  /// A key by SDL name goes down or up.
  void key(const std::string& name, bool down);
  /// Wheel notches (positive: forward).
  void wheel(float dy);

  // Records.
  /// True when some log line contains the text.
  [[nodiscard]] bool logged(const std::string& text) const;
  /// How many log lines contain the text.
  [[nodiscard]] int log_count(const std::string& text) const;
  /// Every log line since start or clear_log, none dropped.
  [[nodiscard]] const std::vector<LogLine>& log_lines() const { return log_; }
  /// Forgets the recorded log lines (the runtime's own log keeps its own).
  void clear_log() { log_.clear(); }
  /// The runtime's sound backend, recording every play.
  RecordingAudio& audio() { return *audio_; }
  /// The runtime's store, in memory.
  MemoryStore& store() { return *store_; }
  /// The runtime's ads stand-in, which the test drives.
  FakeAds& ads() { return *ads_; }

 private:
  Runtime rt_;
  // Code a test runs between frames reaches this harness's runtime.
  Runtime::Bind bind_{rt_};
  float frame_dt_;
  std::vector<LogLine> log_;
  RecordingAudio* audio_ = nullptr;
  MemoryStore* store_ = nullptr;
  FakeAds* ads_ = nullptr;
};

}  // namespace engine::testing
