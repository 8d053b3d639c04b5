/*
 * Records plays without a device, lets scene sources play through the stage's current Audio
 * service, and keeps a library of clips by name. A source looks the service up on each call; with
 * no service or an empty clip, playing does nothing.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <map>

#include "engine/core/stage.h"

namespace engine {

namespace {
// name() returns a reference, so an empty handle needs a string that outlives the call.
const std::string kEmptyName;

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
  return next_++;
}

void RecordingAudio::stop_loop(int handle) {
  if (handle < 0 || handle >= next_ || active_loops_ == 0) return;
  --active_loops_;
}

void AudioSource::play_one_shot(const AudioClip& c, float volume_scale) {
  Audio* out = Stage::current_service<Audio>();
  if (c.empty() || !out) return;
  out->play(c, std::clamp(volume * volume_scale, 0.0f, 1.0f));
}

void AudioSource::play() {
  Audio* out = Stage::current_service<Audio>();
  if (clip.empty() || !out) return;
  if (!loop) {
    out->play(clip, std::clamp(volume, 0.0f, 1.0f));
    return;
  }
  // The source holds one handle, so an earlier loop is stopped before its handle is overwritten
  // and lost.
  stop();
  loop_handle_ = out->play_loop(clip, std::clamp(volume, 0.0f, 1.0f));
}

void AudioSource::stop() {
  if (loop_handle_ < 0) return;
  if (Audio* out = Stage::current_service<Audio>()) out->stop_loop(loop_handle_);
  loop_handle_ = -1;
}

void AudioSource::on_disable() {
  stop();
}

void register_clip(std::shared_ptr<const ClipData> clip) {
  if (!clip) return;
  // A clip of the same name is replaced, while handles already given out keep the old data alive.
  clip_library()[clip->name] = std::move(clip);
}

AudioClip find_clip(const std::string& name) {
  auto& lib = clip_library();
  auto it = lib.find(name);
  return it == lib.end() ? AudioClip{} : AudioClip{it->second};
}

}  // namespace engine
