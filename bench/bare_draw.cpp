/*
 * Draws textured sprites at the poses of their Box2D bodies into an SDL surface in memory, through
 * a software renderer. Each draw clears the target and walks the sprites in list order, turning
 * world units into pixels and choosing a plain copy, a copy of a cached turned image or batched
 * triangles for each. Textures and turned images are made on first use and kept until destruction.
 * The triangle batch is shared state that must be flushed before anything else is drawn, or
 * sprites would overlap in the wrong order.
 */
#include "bench/bare_draw.h"

#include <SDL.h>
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/turned_image.h"

namespace bench {

struct BareDraw::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::map<const engine::TextureData*, SDL_Texture*> textures;
  int w = 0, h = 0;
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  SDL_Texture* batch = nullptr;
  // Turned images, made once per texture, size and angle step, as the renderer keeps them.
  std::map<std::tuple<const engine::TextureData*, int, int, int>,
           std::pair<SDL_Texture*, SDL_FRect>>
      turned;
  engine::TurnedImage image;

  SDL_Texture* turned_image(const engine::TextureData* d, const engine::TurnedPlace& place,
                            float& w, float& h) {
    // The angle step is part of the key, so bodies resting at nearly the same angle share one
    // image.
    auto key = std::make_tuple(d, place.width, place.height, place.step);
    auto it = turned.find(key);
    if (it == turned.end()) {
      engine::make_turned_image(*d, place, image);
      SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888,
                                         SDL_TEXTUREACCESS_STATIC, image.width, image.height);
      if (t) {
        SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      }
      SDL_FRect size{0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
      // A failed creation is stored as null too, so it is not tried again for this key.
      it = turned.emplace(key, std::make_pair(t, size)).first;
    }
    w = it->second.second.w;
    h = it->second.second.h;
    return it->second.first;
  }

  // Sends the gathered triangles as one geometry call. The batch texture stays set, so later
  // sprites with the same texture can go on filling the emptied lists.
  void flush() {
    if (!indices.empty())
      SDL_RenderGeometry(renderer, batch, verts.data(), static_cast<int>(verts.size()),
                         indices.data(), static_cast<int>(indices.size()));
    verts.clear();
    indices.clear();
  }

  // Keyed by address: the texture data must stay alive and unchanged while this object is in use,
  // since a known address is never uploaded again.
  SDL_Texture* texture(const engine::TextureData* d) {
    auto it = textures.find(d);
    if (it != textures.end()) return it->second;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC,
                                       d->width, d->height);
    if (t) {
      SDL_UpdateTexture(t, nullptr, d->rgba.data(), d->width * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return textures[d] = t;
  }
};

BareDraw::BareDraw(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->w = width;
  impl_->h = height;
  impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
  // The renderer is made only over a valid surface, so ok() needs to test the renderer alone.
  if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
}

BareDraw::~BareDraw() {
  // Textures go before the renderer that owns them, and the renderer before the surface it draws
  // into.
  for (auto& [d, t] : impl_->textures)
    if (t) SDL_DestroyTexture(t);
  for (auto& [k, t] : impl_->turned)
    if (t.first) SDL_DestroyTexture(t.first);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool BareDraw::ok() const {
  return impl_->renderer != nullptr;
}

void BareDraw::draw(const std::vector<BareSprite>& sprites, engine::Vec2 centre, float half_h,
                    engine::Color bg) {
  SDL_Renderer* r = impl_->renderer;
  // Expects channels from 0 to 1, as nothing is clamped: 0.5 gives 127.5, rounded to 128.
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
  SDL_SetRenderDrawColor(r, byte(bg.r), byte(bg.g), byte(bg.b), 255);
  SDL_RenderClear(r);
  // Pixels per world unit: a target 720 high with half_h 10 gives 36, so a point one unit above
  // the centre lands at y 360 - 36 = 324.
  float ppu = static_cast<float>(impl_->h) / (2.0f * half_h);
  float cx = static_cast<float>(impl_->w) * 0.5f, cy = static_cast<float>(impl_->h) * 0.5f;
  Impl& m = *impl_;
  m.batch = nullptr;
  for (const BareSprite& s : sprites) {
    SDL_Texture* t = s.texture ? m.texture(s.texture.get()) : nullptr;
    const b2Vec2 p = s.body->GetPosition();
    float a = s.body->GetAngle();
    float ca = std::cos(a), sa = std::sin(a);
    // The offset turns with the body: (1, 0) at a quarter turn becomes (0, 1).
    float wx = p.x + ca * s.offset.x - sa * s.offset.y;
    float wy = p.y + sa * s.offset.x + ca * s.offset.y;
    float w = s.size.x * ppu, h = s.size.y * ppu;
    float sx = cx + (wx - centre.x) * ppu, sy = cy - (wy - centre.y) * ppu;
    SDL_Color c{byte(s.color.r), byte(s.color.g), byte(s.color.b), 255};
    // Box2D angles run counter-clockwise with y up, SDL's clockwise in degrees, hence the minus
    // sign.
    double deg = -a * engine::kRad2Deg;
    // Distance to the nearest quarter turn: 89.97 leaves 0.03 and is drawn as exactly 90, while 92
    // leaves 2 and counts as turned. Beyond the branch below, t is not null.
    double rest = std::fabs(std::remainder(deg, 90.0));
    if (!t || rest <= 0.05) {
      m.flush();
      SDL_FRect dst{sx - w * 0.5f, sy - h * 0.5f, w, h};
      if (t) {
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_RenderCopyExF(r, t, nullptr, &dst, std::round(deg / 90.0) * 90.0, nullptr,
                          SDL_FLIP_NONE);
      } else {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        SDL_RenderFillRectF(r, &dst);
      }
      continue;
    }
    // A turned sprite: a copy of its turned image, where the image fits the renderer's cache.
    const engine::Vec2 ax{ca, -sa}, dn{sa, ca};  // on screen, y down
    const engine::Vec2 tl{sx - ax.x * w * 0.5f - dn.x * h * 0.5f,
                          sy - ax.y * w * 0.5f - dn.y * h * 0.5f};
    const engine::Vec2 corners[4] = {tl, tl + ax * w, tl + ax * w + dn * h, tl + dn * h};
    engine::TurnedPlace place;
    if (engine::turned_place(corners, place) && place.width * place.height <= 256 * 256) {
      m.flush();
      float iw = 0, ih = 0;
      if (SDL_Texture* img = m.turned_image(s.texture.get(), place, iw, ih)) {
        SDL_SetTextureColorMod(img, c.r, c.g, c.b);
        // The turned image has its own size, so it is centred on the sprite's middle instead of
        // using w and h.
        SDL_FRect dst{sx - iw * 0.5f, sy - ih * 0.5f, iw, ih};
        SDL_RenderCopyF(r, img, nullptr, &dst);
      }
      continue;
    }
    if (t != m.batch) {
      m.flush();
      m.batch = t;
    }
    // Corners top left, clockwise on screen; screen y grows downwards.
    float hx = w * 0.5f, hy = h * 0.5f;
    const float kx[4] = {-hx, hx, hx, -hx}, ky[4] = {hy, hy, -hy, -hy};
    const float ku[4] = {0, 1, 1, 0}, kv[4] = {0, 0, 1, 1};
    int base = static_cast<int>(m.verts.size());
    for (int k = 0; k < 4; ++k)
      m.verts.push_back(
          {{sx + ca * kx[k] - sa * ky[k], sy - (sa * kx[k] + ca * ky[k])}, c, {ku[k], kv[k]}});
    // Two triangles share the diagonal from corner 0 to corner 2: with base 8 they are 8, 9, 10
    // and 8, 10, 11.
    for (int k : {0, 1, 2, 0, 2, 3}) m.indices.push_back(base + k);
  }
  m.flush();
  // SDL may queue render commands; flushing makes the drawing happen inside this call, where a
  // timer around it sees it.
  SDL_RenderFlush(r);
}

}  // namespace bench
