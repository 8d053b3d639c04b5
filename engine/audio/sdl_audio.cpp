#include "engine/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/audio/mixer.h"

namespace engine {

namespace {

// The sound libraries under SDL write their own lines to stderr while they look for a
// device (a machine without a sound card gets a dozen); the host reports the outcome in
// one line, so they are held back while the device opens.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

// SDL_mixer opens the device and calls our mixer for every buffer; its own channels stay
// unused, so every sound goes through the one limiter.
struct SdlAudio::Impl {
  std::unique_ptr<Mixer> mixer;

  static void fill(void* self, Uint8* stream, int len) {
    auto* impl = static_cast<Impl*>(self);
    const int frames = len / static_cast<int>(sizeof(std::int16_t)) / impl->channels;
    impl->mixer->mix(reinterpret_cast<std::int16_t*>(stream), frames);
  }

  int channels = 1;

  ~Impl() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* error) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("audio init failed: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::string msg = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (error) *error = msg;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();  // from here its destructor closes the device
  int freq = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
    if (error) *error = "the audio device does not take 16-bit samples";
    return nullptr;
  }
  impl->channels = channels;
  impl->mixer = std::make_unique<Mixer>(freq, channels);
  Mix_HookMusic(&Impl::fill, impl.get());
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(impl)));
}

SdlAudio::SdlAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlAudio::~SdlAudio() = default;

void SdlAudio::play(const AudioClip& clip, float volume) {
  if (clip.empty()) return;
  record({clip.name(), volume, false});
  impl_->mixer->play(clip.data(), volume);
}

int SdlAudio::play_loop(const AudioClip& clip, float volume) {
  if (clip.empty()) return -1;
  record({clip.name(), volume, true});
  return impl_->mixer->play_loop(clip.data(), volume);
}

void SdlAudio::stop_loop(int handle) {
  impl_->mixer->stop_loop(handle);
}

void SdlAudio::set_loop_volume(int handle, float volume) {
  impl_->mixer->set_loop_volume(handle, volume);
}

int SdlAudio::active_voices() const {
  return impl_->mixer->active_voices();
}

std::unique_ptr<Audio> create_sdl_audio(std::string* error) {
  return SdlAudio::open(error);
}

}  // namespace engine
