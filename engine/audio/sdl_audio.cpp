#include "engine/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace engine {

namespace {
constexpr int kChannels = 32;

struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const {
    if (!c) return;
    // The buffer came from SDL_malloc below and is not the chunk's own (allocated == 0):
    // free it after Mix_FreeChunk has halted the channels playing it.
    Uint8* buf = c->abuf;
    Mix_FreeChunk(c);
    SDL_free(buf);
  }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

int to_mix_volume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(MIX_MAX_VOLUME) + 0.5f);
}
}  // namespace

struct SdlAudio::Impl {
  int freq = 0;
  Uint16 format = 0;
  int channels = 0;
  // Converted chunks by clip; the clip is held so its address stays unique while cached.
  struct Cached {
    std::shared_ptr<const ClipData> clip;
    ChunkPtr chunk;
  };
  std::map<const ClipData*, Cached> chunks;
  std::map<int, int> loops;  // handle -> mixer channel
  int next_handle = 0;

  ~Impl() {
    Mix_HaltChannel(-1);
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  Mix_Chunk* chunk_for(const AudioClip& clip) {
    const auto& data = clip.data();
    if (!data || data->samples.empty()) return nullptr;
    if (auto it = chunks.find(data.get()); it != chunks.end()) return it->second.chunk.get();

    // Mono 16-bit at the clip's rate into whatever the device opened with.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, data->sample_rate, format,
                          static_cast<Uint8>(channels), freq) < 0)
      return nullptr;
    const int src_len = static_cast<int>(data->samples.size() * sizeof(short));
    cvt.len = src_len;
    auto* buf = static_cast<Uint8*>(SDL_malloc(
        static_cast<std::size_t>(src_len) * static_cast<std::size_t>(std::max(cvt.len_mult, 1))));
    if (!buf) return nullptr;
    std::memcpy(buf, data->samples.data(), static_cast<std::size_t>(src_len));
    cvt.buf = buf;
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      SDL_free(buf);
      return nullptr;
    }
    const Uint32 out_len = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : src_len);
    Mix_Chunk* raw = Mix_QuickLoad_RAW(buf, out_len);
    if (!raw) {
      SDL_free(buf);
      return nullptr;
    }
    ChunkPtr chunk(raw);
    Mix_Chunk* out = chunk.get();
    chunks.emplace(data.get(), Cached{data, std::move(chunk)});
    return out;
  }

  // A free channel with its volume set before the sound starts, so no samples play loud.
  int start(Mix_Chunk* chunk, float volume, int loops_count) {
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0) return -1;
    Mix_Volume(ch, to_mix_volume(volume));
    return Mix_PlayChannel(ch, chunk, loops_count);
  }
};

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<SdlAudio> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("audio init failed");
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::string msg = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (error) *error = msg;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  if (Mix_QuerySpec(&impl->freq, &impl->format, &impl->channels) == 0) {
    // Impl's destructor closes the device again.
    return fail("audio device format unavailable");
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(impl)));
}

SdlAudio::SdlAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlAudio::~SdlAudio() = default;

void SdlAudio::play(const AudioClip& clip, float volume) {
  if (clip.empty()) return;
  played_.push_back({clip.name(), volume, false});
  if (Mix_Chunk* c = impl_->chunk_for(clip)) impl_->start(c, volume, 0);
}

int SdlAudio::play_loop(const AudioClip& clip, float volume) {
  if (clip.empty()) return -1;
  played_.push_back({clip.name(), volume, true});
  Mix_Chunk* c = impl_->chunk_for(clip);
  if (!c) return -1;
  const int ch = impl_->start(c, volume, -1);
  if (ch < 0) return -1;
  const int handle = impl_->next_handle++;
  impl_->loops[handle] = ch;
  return handle;
}

void SdlAudio::stop_loop(int handle) {
  auto it = impl_->loops.find(handle);
  if (it == impl_->loops.end()) return;
  Mix_HaltChannel(it->second);
  impl_->loops.erase(it);
}

std::unique_ptr<Audio> create_sdl_audio(std::string* error) {
  return SdlAudio::open(error);
}

}  // namespace engine
