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
    bool opaque = false;  // every texel fully opaque: copies at full alpha need no blending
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
    // The same pixels, for the software renderer's turned images; a new one at each change.
    std::shared_ptr<TextureData> image;
    long last_used = 0;
  };
  std::unordered_map<std::uint64_t, CachedMasked> masked;  // by the sprite's draw serial

  // Turned sprites drawn by the software renderer as copies of turned images (see
  // turned_image.h), by texture, size in pixels, angle step and mirroring.
  struct TurnedKey {
    const TextureData* source;
    int width, height, step;
    bool mirrored;
    bool operator==(const TurnedKey&) const = default;
  };
  struct TurnedKeyHash {
    std::size_t operator()(const TurnedKey& k) const {
      std::size_t h = std::hash<const void*>()(k.source);
      for (int v : {k.width, k.height, k.step * 2 + (k.mirrored ? 1 : 0)})
        h = h * 1000003u ^ std::hash<int>()(v);
      return h;
    }
  };
  struct CachedTurned {
    std::weak_ptr<const TextureData> source;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long last_used = 0;
  };
  std::unordered_map<TurnedKey, CachedTurned, TurnedKeyHash> turned;
  // Opaque pictures drawn upright at another size than their own (a map's backdrop): the
  // software renderer's scaled copy costs several plain copies, so once a picture is drawn
  // at the same place two frames running, its scaled pixels are kept in a frame-sized
  // target and copied from there until the place changes.
  struct CachedScaled {
    std::weak_ptr<const TextureData> source;
    SDL_FRect place{};               // where it was last drawn
    SDL_Texture* texture = nullptr;  // the drawn pixels at `place`, or nullptr
    SDL_Rect covered{};              // the pixels of `texture` the picture covers
    int out_w = 0, out_h = 0;
    long last_used = 0;
  };
  std::unordered_map<const TextureData*, CachedScaled> scaled;
  // Overlay pictures (icons) at the size they are drawn in output pixels: a scaled blended
  // copy goes through the software renderer's slowest blitter, a plain blended one does not.
  std::unordered_map<TurnedKey, CachedTurned, TurnedKeyHash> icons;
  bool unscaled_output = false;  // the frame's output pixels are screen pixels
  // Plain panels of the overlay: a blended fill is slower than a copy of the same pixels.
  struct PanelKey {
    int width, height;
    std::uint32_t rgba;
    bool operator==(const PanelKey&) const = default;
  };
  struct PanelKeyHash {
    std::size_t operator()(const PanelKey& k) const {
      return (static_cast<std::size_t>(k.width) * 73856093u) ^
             (static_cast<std::size_t>(k.height) * 19349663u) ^ std::hash<std::uint32_t>()(k.rgba);
    }
  };
  struct CachedPanel {
    SDL_Texture* texture = nullptr;
    long last_used = 0;
  };
  std::unordered_map<PanelKey, CachedPanel, PanelKeyHash> panels;
  float view_w = 0.0f, view_h = 0.0f;  // the frame's logical screen size, for culling

  // Geometry batched per texture and flushed when the texture changes; kept between frames
  // so a frame allocates nothing once the buffers have grown.
  std::vector<SDL_Vertex> verts;
  std::vector<ScreenItem> screen_items;  // the overlay of the frame being drawn
  std::vector<int> indices;
  SDL_Texture* batch_texture = nullptr;
  bool software = false;  // the software renderer: no batching, see draw_geometry()
  void flush();

  void clear_caches();
  /// The texture made for t (nullptr for none); `opaque`, when given, tells whether every
  /// texel is fully opaque.
  SDL_Texture* texture_for(const Texture& t, bool* opaque = nullptr);
  TTF_Font* font(int px);
  const CachedText* text(const std::string& s, int px, int wrap_px, int align);
  void prune();
};

}  // namespace engine
