/*
 * Plays clips through whichever Audio backend the current Stage provides, and keeps running loops
 * in step with the volume settings. An AudioSource remembers at most one loop handle, while Audio
 * remembers each loop's unscaled volume so that retune can recompute it. RecordingAudio only notes
 * what would have been heard. Clips are shared through a library keyed by name.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <map>

#include "engine/core/stage.h"

namespace engine {

namespace {
// Gives name() something lasting to refer to when the handle is empty.
const std::string kEmptyName;

// Created on first use, so registering a clip does not depend on the initialisation order of
// globals.
std::map<std::string, std::shared_ptr<const ClipData>>& clip_library() {
  static std::map<std::string, std::shared_ptr<const ClipData>> lib;
  return lib;
}
}  // namespace

const std::string& AudioClip::name() const {
  return data_ ? data_->name : kEmptyName;
}

void RecordingAudio::play(const AudioClip& clip, float volume) {
  if (clip.empty()) return;
  record({clip.name(), volume, false});
}

int RecordingAudio::play_loop(const AudioClip& clip, float volume) {
  if (clip.empty()) return -1;
  record({clip.name(), volume, true});
  ++active_loops_;
  loop_volumes_.emplace_back(next_, volume);
  // Handles count up from 0 and are not reused, so an old handle cannot match a newer loop.
  return next_++;
}

void RecordingAudio::stop_loop(int handle) {
  if (handle < 0 || handle >= next_ || active_loops_ == 0) return;
  --active_loops_;
  std::erase_if(loop_volumes_, [handle](const auto& e) { return e.first == handle; });
}

void RecordingAudio::set_loop_volume(int handle, float volume) {
  for (auto& e : loop_volumes_)
    if (e.first == handle) e.second = volume;
}

float RecordingAudio::loop_volume(int handle) const {
  for (const auto& e : loop_volumes_)
    if (e.first == handle) return e.second;
  return -1.0f;
}

int Audio::start_loop(const AudioClip& clip, float base, SoundCategory category,
                      const Settings& s) {
  base = std::clamp(base, 0.0f, 1.0f);
  const int handle = play_loop(clip, base * s.volume(category));
  // The base is kept without the gain: base 0.8 at gain 0.5 plays at 0.4, and retune at gain 1
  // brings it back to 0.8. A refused loop (-1) is not kept.
  if (handle >= 0) loops_.push_back({handle, base, category});
  return handle;
}

void Audio::end_loop(int handle) {
  std::erase_if(loops_, [handle](const Loop& l) { return l.handle == handle; });
  stop_loop(handle);
}

void Audio::retune(const Settings& s) {
  for (const Loop& l : loops_) set_loop_volume(l.handle, l.base * s.volume(l.category));
}

void AudioSource::play_one_shot(const AudioClip& c, float volume_scale) {
  Audio* out = Stage::current_service<Audio>();
  if (c.empty() || !out) return;
  // The clamp comes before the gain: volume 0.5 with scale 3 gives 1.5, cut to 1, then scaled by
  // the effects setting.
  out->play(
      c, std::clamp(volume * volume_scale, 0.0f, 1.0f) * settings().volume(SoundCategory::Effects));
}

void AudioSource::play() {
  Audio* out = Stage::current_service<Audio>();
  if (clip.empty() || !out) return;
  if (!loop) {
    out->play(clip, std::clamp(volume, 0.0f, 1.0f) * settings().volume(category));
    return;
  }
  // Only one handle is stored, so a loop already running must end first or nothing could stop it
  // later.
  stop();
  loop_handle_ = out->start_loop(clip, volume, category, settings());
}

void AudioSource::stop() {
  if (loop_handle_ < 0) return;
  if (Audio* out = Stage::current_service<Audio>()) out->end_loop(loop_handle_);
  loop_handle_ = -1;
}

void AudioSource::start() {
  if (play_on_start) play();
}

void AudioSource::on_disable() {
  stop();
}

void register_clip(std::shared_ptr<const ClipData> clip) {
  if (!clip) return;
  // std::move is only a cast here; the pointer is emptied by the assignment itself, after the name
  // was read. Registering a name again replaces the entry, while existing handles keep the old
  // clip alive.
  clip_library()[clip->name] = std::move(clip);
}

AudioClip find_clip(const std::string& name) {
  auto& lib = clip_library();
  auto it = lib.find(name);
  return it == lib.end() ? AudioClip{} : AudioClip{it->second};
}

}  // namespace engine
