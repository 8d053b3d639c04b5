#pragma once
// Sound: clips of synthesised PCM, a source that plays one-shots or loops a clip, and the
// backend that mixes them (SDL2_mixer, silent, or recording for tests).
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace engine {

/// Mono 16-bit PCM at 44100 Hz.
struct ClipData {
  /// Registry key; find_clip looks clips up by it.
  std::string name;
  /// Mono 16-bit samples in play order.
  std::vector<short> samples;
  /// Samples per second.
  int sample_rate = 44100;
};

/// Cheap handle to a clip; an empty clip plays nothing.
class AudioClip {
 public:
  AudioClip() = default;
  /// Handle to a synthesised clip (nullptr makes an empty one).
  explicit AudioClip(std::shared_ptr<const ClipData> d) : data_(std::move(d)) {}
  /// The clip's registry name; empty for an empty handle.
  [[nodiscard]] const std::string& name() const;
  /// True for no clip: playing it does nothing.
  [[nodiscard]] bool empty() const { return !data_; }
  /// True when there is a clip.
  explicit operator bool() const { return data_ != nullptr; }
  /// The samples; nullptr for an empty handle.
  [[nodiscard]] const std::shared_ptr<const ClipData>& data() const { return data_; }
  bool operator==(const AudioClip& o) const { return data_ == o.data_; }

 private:
  std::shared_ptr<const ClipData> data_;
};

/// One sound that was played (recording backend and state dumps).
struct PlayedSound {
  /// Registry name of the clip.
  std::string clip;
  /// Volume it was played at, settings gain included.
  float volume = 1.0f;
  /// True for a loop start.
  bool loop = false;
};

/// Sound backend: plays one-shots and loops, keeps loops in step with the volume settings.
class Audio {
 public:
  virtual ~Audio() = default;
  /// Plays a clip once at a volume in [0, 1]; an empty clip plays nothing.
  virtual void play(const AudioClip& clip, float volume) = 0;
  /// Starts a looping clip and returns its handle (or -1).
  virtual int play_loop(const AudioClip& clip, float volume) = 0;
  /// Stops a loop; an unknown handle (or -1) does nothing.
  virtual void stop_loop(int handle) = 0;
  /// Changes the volume of a playing loop (backends that cannot leave it as it is).
  virtual void set_loop_volume(int /*handle*/, float /*volume*/) {}
  /// Starts a loop at base volume times its category's gain, and keeps it so a change of
  /// the volume settings reaches it while it plays.
  int start_loop(const AudioClip& clip, float base, SoundCategory category, const Settings& s);
  /// Stops a loop started by start_loop and forgets it.
  void end_loop(int handle);
  /// Sets every kept loop to its base volume times its category's gain now.
  void retune(const Settings& s);
  /// How many of the latest plays are kept.
  static constexpr std::size_t kMaxPlayed = 256;
  /// The latest clips played, oldest first (dumps and tests); at most kMaxPlayed.
  [[nodiscard]] const std::deque<PlayedSound>& played() const { return played_; }
  /// Forgets the recorded plays.
  void clear_played() { played_.clear(); }

 protected:
  void record(PlayedSound s) {
    if (played_.size() >= kMaxPlayed) played_.pop_front();
    played_.push_back(std::move(s));
  }

 private:
  std::deque<PlayedSound> played_;
  struct Loop {
    int handle;
    float base;
    SoundCategory category;
  };
  std::vector<Loop> loops_;
};

/// Records and plays nothing: tests and headless runs.
class RecordingAudio : public Audio {
 public:
  void play(const AudioClip& clip, float volume) override;
  int play_loop(const AudioClip& clip, float volume) override;
  void stop_loop(int handle) override;
  void set_loop_volume(int handle, float volume) override;
  /// Loops playing now.
  [[nodiscard]] int active_loops() const { return active_loops_; }
  /// Current volume of a loop that plays, or -1.
  [[nodiscard]] float loop_volume(int handle) const;

 private:
  std::vector<std::pair<int, float>> loop_volumes_;
  int next_ = 0;
  int active_loops_ = 0;
};

/// Scene component that plays sounds through the runtime's backend.
class AudioSource : public Component {
 public:
  /// Clip play() starts.
  AudioClip clip;
  /// 0 to 1, before the category's volume setting.
  float volume = 1.0f;
  /// play() loops the clip until stop() or until the source is disabled.
  bool loop = false;
  /// Which volume setting scales `clip` when play() starts it (a map's background loop is
  /// music); one-shots are always effects.
  SoundCategory category = SoundCategory::Effects;
  /// Plays `clip` when the source starts (a scene's background music).
  bool play_on_start = false;
  /// Plays a clip once at a volume (scaled by `volume`), as an effect.
  void play_one_shot(const AudioClip& c, float volume_scale = 1.0f);
  /// Plays `clip` (looping when `loop`).
  void play();
  /// Stops the loop play() started; a one-shot plays to its end.
  void stop();
  /// True while a loop of this source plays (one-shots are not tracked).
  [[nodiscard]] bool is_playing() const { return loop_handle_ >= 0; }
  void start() override;
  void on_disable() override;

 private:
  int loop_handle_ = -1;
};

/// Clip library filled at start-up by the content (synthesised sounds).
void register_clip(std::shared_ptr<const ClipData> clip);
/// Registered clip by name; empty when unknown.
AudioClip find_clip(const std::string& name);

}  // namespace engine
