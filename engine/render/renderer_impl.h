#pragma once
// Renderer internals shared with the window backend. Engine sources only.
#ifndef RAGYARD_INTERNALS_render
#error "renderer_impl.h is private to engine/render: include the service's public header"
#endif
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"

namespace engine {

struct Renderer::Impl {
  ~Impl();
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // off-screen target; nullptr for a window
  SDL_Window* window = nullptr;    // not owned
  bool draw_overlay = true;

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

  // Sprites clipped by a textured mask: the sprite's texels times the mask's alpha, made
  // again only when the textures or the mask's place on the sprite change.
  struct CachedMasked {
    std::weak_ptr<const TextureData> sprite_tex;
    std::vector<const TextureData*> masks;
    std::vector<float> placement;  // mask-local from sprite-local, six floats per mask
    SDL_Texture* texture = nullptr;
    long last_used = 0;
  };
  std::unordered_map<std::uint64_t, CachedMasked> masked;  // by the sprite's draw serial

  // Geometry batched per texture and flushed when the texture changes; kept between frames
  // so a frame allocates nothing once the buffers have grown.
  std::vector<SDL_Vertex> verts;
  std::vector<ScreenItem> screen_items;  // the overlay of the frame being drawn
  std::vector<int> indices;
  SDL_Texture* batch_texture = nullptr;
  bool software = false;  // the software renderer: no batching, see draw_geometry()
  void flush();

  void clear_caches();
  SDL_Texture* texture_for(const Texture& t);
  TTF_Font* font(int px);
  const CachedText* text(const std::string& s, int px, int wrap_px, int align);
  void prune();
};

}  // namespace engine
