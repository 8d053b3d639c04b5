#pragma once
// Sound on an SDL2_mixer device, mixed by the engine's Mixer. The SDL types stay in the
// source file.
#include <memory>
#include <string>

#include "engine/audio/audio.h"

namespace engine {

/// Sound through the SDL audio device, mixed by a Mixer.
class SdlAudio : public Audio {
 public:
  /// Opens the default audio device; nullptr and a reason in `error` when none opens.
  static std::unique_ptr<SdlAudio> open(std::string* error = nullptr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(const AudioClip& clip, float volume) override;
  int play_loop(const AudioClip& clip, float volume) override;
  void stop_loop(int handle) override;
  void set_loop_volume(int handle, float volume) override;
  /// Sounds playing now.
  [[nodiscard]] int active_voices() const;

  struct Impl;

 private:
  explicit SdlAudio(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// The factory the host uses: the SDL backend, or nullptr with the reason in `error`
/// (the game then keeps its silent recording backend).
std::unique_ptr<Audio> create_sdl_audio(std::string* error = nullptr);

}  // namespace engine
