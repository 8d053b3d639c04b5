#pragma once
// Renderer internals shared with the window backend. Engine sources only.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

struct Renderer::Impl {
  ~Impl();
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // off-screen target; nullptr for a window
  SDL_Window* window = nullptr;    // not owned

  struct CachedTexture {
    std::weak_ptr<const TextureData> source;
    SDL_Texture* texture = nullptr;
  };
  // Keyed by the texture data; the weak pointer tells a reused address from the same data.
  std::map<const TextureData*, CachedTexture> textures;

  struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    long last_used = 0;
  };
  std::map<std::string, CachedText> texts;
  std::map<int, TTF_Font*> fonts;  // by pixel size
  bool ttf_started = false;
  bool font_missing = false;
  std::string font_error;
  long frame = 0;

  void clear_caches();
  SDL_Texture* texture_for(const Texture& t);
  TTF_Font* font(int px);
  const CachedText* text(const std::string& s, int px, int wrap_px, int align);
  void prune();
};

}  // namespace engine
