#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/png.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/screen_geometry.h"
#include "engine/render/screen_layer.h"
#include "engine/render/turned_image.h"
#include "engine/render/world_tap.h"

namespace engine {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr long kTextKeepFrames = 300;
// Turned images and panels not drawn for this long are let go.
constexpr long kTurnedKeepFrames = 120;
// Larger turned sprites stay triangles: their images would cost more memory than they save.
constexpr int kMaxTurnedPixels = 256 * 256;

std::uint8_t byte_of(float v) {
  // Rounds half up as lround does for these non-negative values, without the library call.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color sdl_color(Color c) {
  return {byte_of(c.r), byte_of(c.g), byte_of(c.b), byte_of(c.a)};
}

using Vert = ScreenVert;
using Poly = ScreenPoly;
using Affine = Object::Affine;

// Positive when b lies clockwise from a on screen, where y grows downwards. Clipping and the
// mirror test both rest on this sign.
float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// World to screen pixels of the camera, as one matrix (the view is orthographic).
Affine camera_matrix(const Camera& cam) {
  // Three probe points define the matrix: the origin gives the move, and the unit points less the
  // origin give the two axes. With a 1280x720 screen, size 5 and the camera at the origin, the
  // axes are (72, 0) and (0, -72) and the move is (640, 360).
  Vec2 o = cam.world_to_screen({0, 0});
  Vec2 x = cam.world_to_screen({1, 0}) - o, y = cam.world_to_screen({0, 1}) - o;
  return {x.x, x.y, y.x, y.y, o.x, o.y};
}

// A textured quad without shear drawn as a turned (and mirrored) copy: exact texel
// placement, where the software renderer's triangle mapping can be off by a texel (which
// only shows on tiny textures).
bool draw_turned_copy(SDL_Renderer* r, SDL_Texture* tex, const Vert* q, SDL_Color c,
                      bool any_angle = false) {
  Vec2 across = q[1].p - q[0].p, down = q[3].p - q[0].p;
  float w = across.length(), h = down.length();
  // The dot product over w * h is the cosine of the corner angle, so about 0.06 degrees of shear
  // is tolerated. A false return means nothing was drawn, and the caller can fall back to
  // triangles.
  if (w <= 0.0f || h <= 0.0f || std::fabs(dot(across, down)) > 1e-3f * w * h) return false;
  Vec2 centre = (q[0].p + q[2].p) * 0.5f;
  // Screen y grows downwards, so atan2 gives SDL's clockwise angle.
  double angle = std::atan2(across.y, across.x) * kRad2Deg;
  // The software renderer's turned copies show steps at small angles; there triangles
  // look better, and copies are kept for the quarter turns where they are exact.
  double rest = std::fabs(std::remainder(angle, 90.0));
  // An angle of 89.97 is 0.03 from a quarter turn and snaps to 90; an angle of 30 is refused
  // unless any_angle is set.
  if (rest <= 0.05)
    angle = std::round(angle / 90.0) * 90.0;
  else if (!any_angle)
    return false;
  // Mirrored (left-handed) corners: a vertical flip under the turn is the horizontal mirror.
  SDL_RendererFlip flip = cross(across, down) < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  // SDL turns the copy about the rectangle's centre, so the unturned rectangle is laid around the
  // quad's centre.
  SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  if (angle == 0.0 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(r, tex, nullptr, &dst);
  else
    SDL_RenderCopyExF(r, tex, nullptr, &dst, angle, nullptr, flip);
  // Colour and alpha modulation stay on the texture, which is cached and may be shared, so they go
  // back to neutral for the next user.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Caches

Renderer::Impl::~Impl() {
  // The order matters: textures go before their renderer, the renderer before the surface it draws
  // into, and fonts before the font library shuts down.
  clear_caches();
  for (auto& [px, f] : fonts)
    if (f) TTF_CloseFont(f);
  fonts.clear();
  if (ttf_started) TTF_Quit();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
}

void Renderer::Impl::clear_caches() {
  for (auto& [k, t] : textures)
    if (t.texture) SDL_DestroyTexture(t.texture);
  textures.clear();
  for (auto& [k, t] : texts)
    if (t.texture) SDL_DestroyTexture(t.texture);
  texts.clear();
  for (auto& [k, t] : masked)
    if (t.texture) SDL_DestroyTexture(t.texture);
  masked.clear();
  for (auto& [k, t] : turned)
    if (t.texture) SDL_DestroyTexture(t.texture);
  turned.clear();
  for (auto& [k, t] : panels)
    if (t.texture) SDL_DestroyTexture(t.texture);
  panels.clear();
  for (auto& [k, t] : scaled)
    if (t.texture) SDL_DestroyTexture(t.texture);
  scaled.clear();
  for (auto& [k, t] : icons)
    if (t.texture) SDL_DestroyTexture(t.texture);
  icons.clear();
  verts.clear();
  indices.clear();
  batch_texture = nullptr;
}

SDL_Texture* Renderer::Impl::texture_for(const Texture& t, bool* opaque) {
  if (opaque) *opaque = false;
  const auto& data = t.data();
  if (!data || data->width <= 0 || data->height <= 0 ||
      data->rgba.size() !=
          static_cast<std::size_t>(data->width) * static_cast<std::size_t>(data->height))
    return nullptr;
  auto it = textures.find(data.get());
  if (it != textures.end()) {
    // While the cached data lives, no other data can have its address.
    if (!it->second.source.expired()) {
      if (opaque) *opaque = it->second.opaque;
      return it->second.texture;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures.erase(it);
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC,
                                       data->width, data->height);
  if (tex) {
    SDL_UpdateTexture(tex, nullptr, data->rgba.data(), data->width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  const bool all_opaque = std::all_of(data->rgba.begin(), data->rgba.end(),
                                      [](std::uint32_t px) { return (px & 0xffu) == 0xffu; });
  textures[data.get()] = {data, tex, all_opaque};
  if (opaque) *opaque = all_opaque;
  return tex;
}

TTF_Font* Renderer::Impl::font(int px) {
  // One failure turns off the opening of fonts at every size for this renderer, so the warning is
  // logged once. Strings already cached in text() still draw.
  if (font_missing) return nullptr;
  if (!ttf_started) {
    if (TTF_Init() != 0) {
      font_missing = true;
      font_error = std::string("text disabled: ") + TTF_GetError();
      log_warning(font_error);
      return nullptr;
    }
    ttf_started = true;
  }
  auto it = fonts.find(px);
  if (it != fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(kFontPath, px);
  if (!f) {
    font_missing = true;
    font_error = std::string("text disabled, font not loaded: ") + TTF_GetError();
    log_warning(font_error);
    return nullptr;
  }
  fonts[px] = f;
  return f;
}

const Renderer::Impl::CachedText* Renderer::Impl::text(const std::string& s, int px, int wrap_px,
                                                       int align) {
  // The string comes last, so a "|" inside it cannot be confused with the separators after the
  // numbers.
  std::string key =
      std::to_string(px) + "|" + std::to_string(wrap_px) + "|" + std::to_string(align) + "|" + s;
  auto it = texts.find(key);
  if (it != texts.end()) {
    // The stamp keeps prune() from dropping strings that are still on screen.
    it->second.last_used = frame;
    return &it->second;
  }
  TTF_Font* f = font(px);
  if (!f) return nullptr;
  // Alignment is a setting of the font object, which strings of this size share, so it is set
  // before each rendering.
  TTF_SetFontWrappedAlign(f, align);
  // The text is rendered in white and tinted when drawn, so one cached texture serves every
  // colour.
  SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                     static_cast<Uint32>(std::max(wrap_px, 0)));
  CachedText entry;
  entry.last_used = frame;
  if (surf) {
    entry.texture = SDL_CreateTextureFromSurface(renderer, surf);
    entry.w = surf->w;
    entry.h = surf->h;
    SDL_FreeSurface(surf);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  // The entry is stored even when rendering failed, which stops a retry each frame; callers
  // therefore check its texture as well as the pointer.
  return &(texts[key] = entry);
}

// Sends the gathered triangles with the texture they were gathered for. It has to run before
// batch_texture changes and before anything is drawn outside the batch, or the paint order would
// change.
void Renderer::Impl::flush() {
  if (!indices.empty())
    SDL_RenderGeometry(renderer, batch_texture, verts.data(), static_cast<int>(verts.size()),
                       indices.data(), static_cast<int>(indices.size()));
  verts.clear();
  indices.clear();
}

namespace {

// Adds a convex polygon to the batch of its texture. The software renderer draws one
// triangle per call instead: it reads a pair of triangles that looks like an axis-aligned
// rectangle as a plain rectangle copy, and gets turned or clipped shapes wrong.
void draw_geometry(Renderer::Impl& m, SDL_Texture* tex, const Vert* poly, std::size_t n,
                   SDL_Color c) {
  if (n < 3 || c.a == 0) return;
  if (m.software) {
    SDL_Vertex tri[3];
    tri[0] = {{poly[0].p.x, poly[0].p.y}, c, {poly[0].uv.x, poly[0].uv.y}};
    // The polygon is cut as a fan around its first vertex: a quad gives triangles 0, 1, 2 and 0,
    // 2, 3. This holds for convex shapes only.
    for (std::size_t i = 1; i + 1 < n; ++i) {
      tri[1] = {{poly[i].p.x, poly[i].p.y}, c, {poly[i].uv.x, poly[i].uv.y}};
      tri[2] = {{poly[i + 1].p.x, poly[i + 1].p.y}, c, {poly[i + 1].uv.x, poly[i + 1].uv.y}};
      SDL_RenderGeometry(m.renderer, tex, tri, 3, nullptr, 0);
    }
    return;
  }
  // Only neighbours with the same texture share a batch, so shapes are painted in the order they
  // were added.
  if (tex != m.batch_texture) {
    m.flush();
    m.batch_texture = tex;
  }
  // Indices count from the start of the batch: a second quad has base 4 and adds 4, 5, 6 and 4, 6,
  // 7.
  int base = static_cast<int>(m.verts.size());
  for (std::size_t i = 0; i < n; ++i)
    m.verts.push_back({{poly[i].p.x, poly[i].p.y}, c, {poly[i].uv.x, poly[i].uv.y}});
  for (int i = 1; i + 1 < static_cast<int>(n); ++i) {
    m.indices.push_back(base);
    m.indices.push_back(base + i);
    m.indices.push_back(base + i + 1);
  }
}

// An untextured axis-aligned square (a particle): a filled rectangle where that is exact.
void draw_square(Renderer::Impl& m, const Vert q[4], SDL_Color c) {
  if (c.a == 0) return;
  if (!m.software) {
    draw_geometry(m, nullptr, q, 4, c);
    return;
  }
  // Two opposite corners are enough for an axis-aligned square, and min and max accept them in
  // either order.
  float x0 = std::min(q[0].p.x, q[2].p.x), x1 = std::max(q[0].p.x, q[2].p.x);
  float y0 = std::min(q[0].p.y, q[2].p.y), y1 = std::max(q[0].p.y, q[2].p.y);
  SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
  SDL_SetRenderDrawColor(m.renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(m.renderer, &r);
}

// Nearest texel's alpha of a texture at (u, v) in [0, 1); 0 outside.
float alpha_at(const TextureData& t, float u, float v) {
  // The negated form also rejects NaN, for which each comparison is false.
  if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) return 0.0f;
  // For u just below 1 the product can round up to the full width, so the index is held to the
  // last column.
  int x = std::min(t.width - 1, static_cast<int>(u * static_cast<float>(t.width)));
  int y = std::min(t.height - 1, static_cast<int>(v * static_cast<float>(t.height)));
  return static_cast<float>(t.rgba[static_cast<std::size_t>(y) * t.width + x] & 0xffu) / 255.0f;
}

// Has to pass before texels are indexed: it ties the word count to the width and height that bound
// the indices.
bool valid(const TextureData* d) {
  return d && d->width > 0 && d->height > 0 &&
         d->rgba.size() == static_cast<std::size_t>(d->width) * static_cast<std::size_t>(d->height);
}

}  // namespace

void Renderer::Impl::prune() {
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts.begin(); it != texts.end();) {
    if (frame - it->second.last_used > kTextKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = masked.begin(); it != masked.end();) {
    if (frame - it->second.last_used > 1) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = masked.erase(it);
    } else {
      ++it;
    }
  }
  // Every few frames: the walk is over every kept image.
  if (frame % 30 != 0) return;
  for (auto it = turned.begin(); it != turned.end();) {
    if (frame - it->second.last_used > kTurnedKeepFrames || it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = turned.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = panels.begin(); it != panels.end();) {
    if (frame - it->second.last_used > kTurnedKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = panels.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = icons.begin(); it != icons.end();) {
    if (frame - it->second.last_used > kTurnedKeepFrames || it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = icons.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = scaled.begin(); it != scaled.end();) {
    if (frame - it->second.last_used > kTurnedKeepFrames || it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = scaled.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Renderer

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined where Impl is a complete type, which unique_ptr needs to delete it.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create_offscreen(int width, int height, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Renderer> {
    if (error) *error = why;
    return nullptr;
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("off-screen size out of range: " + std::to_string(width) + "x" +
                std::to_string(height));
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!impl->surface) return fail(std::string("off-screen surface: ") + SDL_GetError());
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  // On this return the destructor of impl frees the surface made above.
  if (!impl->renderer) return fail(std::string("software renderer: ") + SDL_GetError());
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return w;
}

int Renderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return h;
}

// Only off-screen renderers own a surface, so the pointer doubles as the mode flag; resize() and
// present() read it the same way.
bool Renderer::is_offscreen() const {
  return impl_->surface != nullptr;
}
const std::string& Renderer::font_error() const {
  return impl_->font_error;
}

void Renderer::resize(int width, int height) {
  if (!impl_->surface || width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
  // An unchanged size returns early and so keeps the caches.
  if (width == impl_->surface->w && height == impl_->surface->h) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!s) return;
  // The new surface and renderer are both made before the old pair is touched, so a failure leaves
  // the previous target working.
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    SDL_FreeSurface(s);
    return;
  }
  // Textures belong to their renderer.
  impl_->clear_caches();
  // The renderer draws into the surface, so it is destroyed first.
  SDL_DestroyRenderer(impl_->renderer);
  SDL_FreeSurface(impl_->surface);
  impl_->surface = s;
  impl_->renderer = r;
}

namespace {

// Sprite-local corners of the sprite's texels mapped into a mask's texture: the sprite's
// alpha times every textured mask's, at the sprite texture's resolution.
SDL_Texture* masked_texture(Renderer::Impl& m, const Sprite& s, const Affine& sprite_m,
                            const std::vector<std::pair<const SpriteMask*, Affine>>& masks) {
  const TextureData* src = s.texture.data().get();
  if (src && !valid(src)) src = nullptr;
  auto& entry = m.masked[s.draw_serial()];
  entry.last_used = m.frame;
  // Scratch kept between calls: a still splat costs no allocation.
  static thread_local std::vector<float> placement;
  static thread_local std::vector<const TextureData*> mask_tex;
  placement.clear();
  mask_tex.clear();
  for (const auto& [mask, mm] : masks) {
    Affine rel = compose(inverse(mm), sprite_m);
    placement.insert(placement.end(), {rel.a, rel.b, rel.c, rel.d, rel.tx, rel.ty});
    const TextureData* t = mask->texture.data().get();
    mask_tex.push_back(valid(t) ? t : nullptr);
  }
  bool same = entry.texture && entry.sprite_tex.lock().get() == src && entry.masks == mask_tex &&
              entry.placement.size() == placement.size();
  for (std::size_t i = 0; same && i < placement.size(); ++i)
    same = std::fabs(entry.placement[i] - placement[i]) <= 1e-4f;
  if (same) return entry.texture;

  // Fine enough for the sprite's texels and every mask's.
  int w = src ? src->width : 1, h = src ? src->height : 1;
  for (const TextureData* t : mask_tex)
    if (t) {
      w = std::max(w, t->width);
      h = std::max(h, t->height);
    }
  w = std::min(w, 1024);
  h = std::min(h, 1024);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  Vec2 half = s.size * 0.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      std::uint32_t texel = 0xffffffffu;
      if (src) {
        int sx = std::min(src->width - 1, static_cast<int>(u * static_cast<float>(src->width)));
        int sy = std::min(src->height - 1, static_cast<int>(v * static_cast<float>(src->height)));
        texel = src->rgba[static_cast<std::size_t>(sy) * src->width + sx];
      }
      float a = static_cast<float>(texel & 0xffu) / 255.0f;
      Vec2 local{s.offset.x - half.x + s.size.x * u, s.offset.y + half.y - s.size.y * v};
      for (std::size_t k = 0; k < masks.size() && a > 0.0f; ++k) {
        const float* p = &placement[k * 6];
        Affine rel{p[0], p[1], p[2], p[3], p[4], p[5]};
        Vec2 ml = rel.apply(local);
        Vec2 size = masks[k].first->size;
        if (size.x == 0.0f || size.y == 0.0f) {
          a = 0.0f;
          break;
        }
        float mu = ml.x / size.x + 0.5f, mv = 0.5f - ml.y / size.y;
        if (mask_tex[k])
          a *= alpha_at(*mask_tex[k], mu, mv);
        else if (!(mu >= 0.0f && mu < 1.0f && mv >= 0.0f && mv < 1.0f))
          a = 0.0f;
      }
      px[static_cast<std::size_t>(y) * w + x] =
          (texel & 0xffffff00u) | static_cast<std::uint32_t>(std::lround(a * 255.0f));
    }
  if (entry.texture) {
    int tw = 0, th = 0;
    SDL_QueryTexture(entry.texture, nullptr, nullptr, &tw, &th);
    if (tw != w || th != h) {
      SDL_DestroyTexture(entry.texture);
      entry.texture = nullptr;
    }
  }
  if (!entry.texture) {
    entry.texture =
        SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  if (entry.texture) SDL_UpdateTexture(entry.texture, nullptr, px.data(), w * 4);
  auto image = std::make_shared<TextureData>();
  image->width = w;
  image->height = h;
  image->rgba = std::move(px);
  entry.image = std::move(image);
  entry.sprite_tex = src ? s.texture.data() : std::shared_ptr<const TextureData>{};
  entry.masks = mask_tex;
  entry.placement = placement;
  return entry.texture;
}

// A turned sprite as a copy of its turned image (software renderer); false when it is not
// drawn that way.
bool draw_turned_image(Renderer::Impl& m, const Texture& t, SDL_Texture* tex, const Vert q[4],
                       SDL_Color c) {
  const Vec2 corners[4] = {q[0].p, q[1].p, q[2].p, q[3].p};
  TurnedPlace place;
  if (!turned_place(corners, place)) return false;
  // Near a quarter turn the plain copy is exact.
  if (place.step % (kTurnSteps / 4) == 0 && draw_turned_copy(m.renderer, tex, q, c)) return true;
  if (place.width * place.height > kMaxTurnedPixels) return false;
  const auto& data = t.data();
  const Renderer::Impl::TurnedKey key{data.get(), place.width, place.height, place.step,
                                      place.mirrored};
  auto& entry = m.turned[key];
  if (entry.texture && entry.source.expired()) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  if (!entry.texture) {
    static thread_local TurnedImage image;
    make_turned_image(*data, place, image);
    entry.texture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA8888,
                                      SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!entry.texture) {
      m.turned.erase(key);
      return false;
    }
    SDL_UpdateTexture(entry.texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    entry.source = data;
    entry.width = image.width;
    entry.height = image.height;
  }
  entry.last_used = m.frame;
  const Vec2 centre = (q[0].p + q[2].p) * 0.5f;
  const float w = static_cast<float>(entry.width), h = static_cast<float>(entry.height);
  SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  SDL_SetTextureColorMod(entry.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(entry.texture, c.a);
  SDL_RenderCopyF(m.renderer, entry.texture, nullptr, &dst);
  return true;
}

// Where an opaque picture at full alpha is drawn upright at another size than its own, a
// copy of its pixels kept from an earlier frame (software renderer); false when it is not
// drawn that way.
bool draw_scaled_copy(Renderer::Impl& m, const Texture& t, SDL_Texture* tex, const Vert q[4],
                      SDL_Color c) {
  const auto& data = t.data();
  if (!data || !m.unscaled_output || c.r != 255 || c.g != 255 || c.b != 255) return false;
  const Vec2 across = q[1].p - q[0].p, down = q[3].p - q[0].p;
  if (across.y != 0.0f || down.x != 0.0f || across.x <= 0.0f || down.y <= 0.0f) return false;
  // The rectangle draw_turned_copy() gives the same quad.
  const Vec2 centre = (q[0].p + q[2].p) * 0.5f;
  const SDL_FRect dst{centre.x - across.x * 0.5f, centre.y - down.y * 0.5f, across.x, down.y};
  if (static_cast<int>(dst.w) == data->width && static_cast<int>(dst.h) == data->height)
    return false;  // a plain copy already
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(m.renderer, &ow, &oh);
  auto& e = m.scaled[data.get()];
  const bool same = !e.source.expired() && e.source.lock() == data && e.place.x == dst.x &&
                    e.place.y == dst.y && e.place.w == dst.w && e.place.h == dst.h &&
                    e.out_w == ow && e.out_h == oh;
  e.last_used = m.frame;
  if (!same) {
    // Moved (a pan or a zoom): drawn directly until it stays put.
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    e.source = data;
    e.place = dst;
    e.out_w = ow;
    e.out_h = oh;
    return false;
  }
  if (!e.texture) {
    // The renderer's own scaled copy into a clear target of the frame's size, so the pixels
    // are the ones a direct copy gives; the covered part is where the alpha came out opaque.
    SDL_Texture* target =
        SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
    if (!target) return false;
    SDL_Texture* was = SDL_GetRenderTarget(m.renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(m.renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(m.renderer);
    bool ok = SDL_SetRenderTarget(m.renderer, target) == 0;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(std::max(ow, oh)));
    int x0 = ow, x1 = -1, y0 = oh, y1 = -1;
    if (ok) {
      SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 0);
      SDL_RenderClear(m.renderer);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      SDL_RenderCopyF(m.renderer, tex, nullptr, &dst);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_RenderFlush(m.renderer);
      // One row and one column through the picture's middle give its covered rectangle.
      const int my = std::clamp(static_cast<int>(dst.y + dst.h * 0.5f), 0, oh - 1);
      const int mx = std::clamp(static_cast<int>(dst.x + dst.w * 0.5f), 0, ow - 1);
      SDL_Rect r{0, my, ow, 1};
      if (SDL_RenderReadPixels(m.renderer, &r, SDL_PIXELFORMAT_RGBA8888, row.data(), ow * 4) == 0)
        for (int x = 0; x < ow; ++x)
          if (row[static_cast<std::size_t>(x)] & 0xffu) {
            x0 = std::min(x0, x);
            x1 = x;
          }
      r = {mx, 0, 1, oh};
      if (SDL_RenderReadPixels(m.renderer, &r, SDL_PIXELFORMAT_RGBA8888, row.data(), 4) == 0)
        for (int y = 0; y < oh; ++y)
          if (row[static_cast<std::size_t>(y)] & 0xffu) {
            y0 = std::min(y0, y);
            y1 = y;
          }
    }
    SDL_SetRenderTarget(m.renderer, was);
    SDL_RenderSetClipRect(m.renderer, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    if (!ok || x1 < x0 || y1 < y0) {
      SDL_DestroyTexture(target);
      return false;
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    e.texture = target;
    e.covered = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  SDL_RenderCopy(m.renderer, e.texture, &e.covered, &e.covered);
  return true;
}

// True when no part of the quad is on the screen.
bool off_screen(const Renderer::Impl& m, const Vert q[4]) {
  float x0 = q[0].p.x, x1 = x0, y0 = q[0].p.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, q[i].p.x);
    x1 = std::max(x1, q[i].p.x);
    y0 = std::min(y0, q[i].p.y);
    y1 = std::max(y1, q[i].p.y);
  }
  return x1 < 0.0f || y1 < 0.0f || x0 > m.view_w || y0 > m.view_h;
}

void draw_sprite(Renderer::Impl& m, Sprite& s, const Affine& view) {
  Object& o = s.object();
  const Affine world = o.world_matrix();
  const Affine to_screen = compose(view, world);
  Vert q[4];
  box_quad(to_screen, s.offset, s.size * 0.5f, q);
  SDL_Color c = sdl_color(s.color);
  if (c.a == 0 || off_screen(m, q)) return;
  if (!s.masked) {
    bool opaque = false;
    SDL_Texture* tex = m.texture_for(s.texture, &opaque);
    // An opaque picture at full alpha (a map's scenery) is copied without blending, the
    // software renderer's slowest part of a plain copy.
    if (tex && m.software && opaque && c.a == 255) {
      if (draw_scaled_copy(m, s.texture, tex, q, c)) return;
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
      const bool copied = draw_turned_copy(m.renderer, tex, q, c);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      if (copied) return;
    }
    if (tex && m.software && draw_turned_image(m, s.texture, tex, q, c)) return;
    draw_geometry(m, tex, q, 4, c);
    return;
  }
  // Clipped to every mask on the object and its parents; with none it stays hidden.
  static thread_local Poly poly, scratch;
  static thread_local std::vector<std::pair<const SpriteMask*, Affine>> masks;
  masks.clear();
  bool textured = false;
  for (Object* p = &o; p; p = p->parent())
    for (const auto& comp : p->components()) {
      auto* mask = dynamic_cast<SpriteMask*>(comp.get());
      if (!mask || !mask->is_active_and_enabled()) continue;
      masks.emplace_back(mask, p == &o ? world : p->world_matrix());
      textured = textured || valid(mask->texture.data().get());
    }
  if (masks.empty()) return;
  if (textured) {
    // The masks' shapes live in the sprite's own texture: the whole quad is drawn.
    SDL_Texture* tex = masked_texture(m, s, world, masks);
    if (!tex) return;
    if (m.software) {
      // Turned like any sprite: the renderer's own turned copy turns the whole texture anew
      // on every call.
      const auto& image = m.masked[s.draw_serial()].image;
      if (image && draw_turned_image(m, Texture(image), tex, q, c)) return;
      if (draw_turned_copy(m.renderer, tex, q, c, true)) return;
    }
    draw_geometry(m, tex, q, 4, c);
    return;
  }
  poly.assign(q, q + 4);
  for (const auto& [mask, mm] : masks) {
    Vert box[4];
    box_quad(compose(view, mm), {}, mask->size * 0.5f, box);
    clip_poly(poly, box, scratch);
  }
  if (poly.size() < 3) return;
  draw_geometry(m, m.texture_for(s.texture), poly.data(), poly.size(), c);
}

// A see-through panel of one colour as a copy of a texture of its pixels (software
// renderer); false when it is not drawn that way.
bool draw_panel(Renderer::Impl& m, const SDL_FRect& box, float sx, float sy, SDL_Color c) {
  if (c.a == 0) return true;
  const int w = static_cast<int>(std::lround(box.w * sx));
  const int h = static_cast<int>(std::lround(box.h * sy));
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
  const Renderer::Impl::PanelKey key{
      w, h, (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (c.b << 8) | c.a};
  auto& entry = m.panels[key];
  if (!entry.texture) {
    entry.texture =
        SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!entry.texture) {
      m.panels.erase(key);
      return false;
    }
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                  key.rgba);
    SDL_UpdateTexture(entry.texture, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  entry.last_used = m.frame;
  SDL_RenderCopyF(m.renderer, entry.texture, nullptr, &box);
  return true;
}

}  // namespace

namespace {

// The overlay picture t as a texture of the size `box` takes in output pixels (the software
// renderer turns a float box of the screen into whole output pixels by truncation), scaled
// by the renderer's own nearest-texel stretch; `tex` itself where no scaling is needed or the
// copy cannot be made.
SDL_Texture* icon_at_size(Renderer::Impl& m, const Texture& t, SDL_Texture* tex,
                          const SDL_FRect& box, float sx, float sy) {
  const auto& data = t.data();
  if (!m.software || !data || !valid(data.get())) return tex;
  const int w = std::max(static_cast<int>(box.w * sx), 1);
  const int h = std::max(static_cast<int>(box.h * sy), 1);
  if ((w == data->width && h == data->height) || w > 2048 || h > 2048) return tex;
  const Renderer::Impl::TurnedKey key{data.get(), w, h, 0, false};
  auto& e = m.icons[key];
  e.last_used = m.frame;
  if (e.texture && !e.source.expired()) return e.texture;
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(data->rgba.data()), data->width, data->height, 32, data->width * 4,
      SDL_PIXELFORMAT_RGBA8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  if (src && dst) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(src, nullptr, dst, nullptr) == 0) {
      e.texture =
          SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
      if (e.texture) {
        SDL_UpdateTexture(e.texture, nullptr, dst->pixels, dst->pitch);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.source = data;
      }
    }
  }
  if (src) SDL_FreeSurface(src);
  if (dst) SDL_FreeSurface(dst);
  if (e.texture) return e.texture;
  m.icons.erase(key);
  return tex;
}

}  // namespace

void Renderer::set_draw_overlay(bool on) {
  impl_->draw_overlay = on;
}

void Renderer::draw(Stage& stage) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.renderer;
  ++m.frame;
  int ow = width(), oh = height();
  Vec2 screen = stage.queries.screen_size ? stage.queries.screen_size() : Vec2{};
  float sx = screen.x > 0 ? static_cast<float>(ow) / screen.x : 1;
  float sy = screen.y > 0 ? static_cast<float>(oh) / screen.y : 1;
  m.view_w = screen.x > 0 ? screen.x : static_cast<float>(ow);
  m.view_h = screen.y > 0 ? screen.y : static_cast<float>(oh);
  m.unscaled_output = sx == 1.0f && sy == 1.0f;
  SDL_RenderSetClipRect(r, nullptr);
  SDL_RenderSetScale(r, sx, sy);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  Camera* cam = Camera::main();
  SDL_Color bg = sdl_color(cam ? cam->background : Color{0.15f, 0.15f, 0.15f, 1.0f});
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(r);

  // World: the listed sprites, lines and particle systems of rt's scenes, by order, then
  // creation.
  SDL_RendererInfo info;
  m.software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  m.batch_texture = nullptr;
  if (cam) {
    const Affine view = camera_matrix(*cam);
    const Scene* own = stage.scene.get();
    const Scene* kept = stage.kept.get();
    const auto& entries = DrawList::instance().sorted();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Thousands of items lie all over the heap: each one's object is asked for a few items
      // ahead, and the item a few further, so that the walk does not wait on every one.
      if (i + 16 < entries.size()) __builtin_prefetch(entries[i + 16].item);
      if (i + 8 < entries.size())
        if (const DrawItem* ahead = entries[i + 8].item; ahead && ahead->has_object())
          __builtin_prefetch(&ahead->object());
      DrawItem* item = entries[i].item;
      Object& o = item->object();
      if (o.scene() != own && o.scene() != kept) continue;  // another runtime's
      switch (item->draw_kind()) {
        case DrawItem::Kind::Sprite:
          draw_sprite(m, *static_cast<Sprite*>(item), view);
          break;
        case DrawItem::Kind::Line: {
          auto* l = static_cast<Line*>(item);
          Vec2 dir = (l->end - l->start).normalized();
          if (dir == Vec2{}) break;
          Vec2 n = Vec2{-dir.y, dir.x} * (l->width * 0.5f);
          const Vert q[4] = {{view.apply(l->start + n), {}},
                             {view.apply(l->end + n), {}},
                             {view.apply(l->end - n), {}},
                             {view.apply(l->start - n), {}}};
          draw_geometry(m, nullptr, q, 4, sdl_color(l->color));
          break;
        }
        case DrawItem::Kind::Particles: {
          auto* pe = static_cast<ParticleEmitter*>(item);
          float h = pe->settings.size * 0.5f;
          for (const auto& p : pe->particles()) {
            Color c = pe->settings.color;
            c.a *= p.alpha;
            if (p.life > 0.0f) c.a *= std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f);
            Vert q[4];
            box_quad(view, p.pos, {h, h}, q);
            draw_square(m, q, sdl_color(c));
          }
          break;
        }
      }
    }
    m.flush();
  }
  if (auto* tap = stage.service<WorldTap>()) {
    SDL_RenderSetScale(r, 1.0f, 1.0f);
    tap->world_drawn(*this);
    SDL_RenderSetScale(r, sx, sy);
  }

  // Overlay controls in draw order, clipped to the scroll views around them.
  m.screen_items.clear();
  if (auto* layer = stage.service<ScreenLayer>(); layer && m.draw_overlay)
    layer->screen_items(m.screen_items);
  for (const ScreenItem& item : m.screen_items) {
    if (item.clipped) {
      const ScreenBox& clip = item.clip;
      if (clip.w <= 0.0f || clip.h <= 0.0f) continue;
      SDL_Rect ic{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                  static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
      SDL_RenderSetClipRect(r, &ic);
    } else {
      SDL_RenderSetClipRect(r, nullptr);
    }

    SDL_FRect box{item.box.x, item.box.y, item.box.w, item.box.h};
    if (item.has_image) {
      SDL_Color sc = sdl_color(item.image_color);
      if (SDL_Texture* tex = m.texture_for(item.texture)) {
        tex = icon_at_size(m, item.texture, tex, box, sx, sy);
        SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(tex, sc.a);
        SDL_RenderCopyF(r, tex, nullptr, &box);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
      } else if (sc.a == 255 || !m.software || !draw_panel(m, box, sx, sy, sc)) {
        if (sc.a > 0) {
          SDL_SetRenderDrawColor(r, sc.r, sc.g, sc.b, sc.a);
          SDL_RenderFillRectF(r, &box);
        }
      }
    }
    if (item.has_text && !item.text.empty()) {
      // Set at the output's own pixel size, so text stays sharp where the output has more
      // pixels than the screen (a phone's device pixels), and drawn back at screen size.
      const float ts = sy > 0.0f ? sy : 1.0f;
      int px = std::max(1, static_cast<int>(std::lround(item.font_px * ts)));
      int align = item.align == ScreenAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                  : item.align == ScreenAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_CENTER;
      int wrap = std::max(0, static_cast<int>(std::lround(box.w * ts)));
      const Impl::CachedText* t = m.text(item.text, px, wrap, align);
      // Text that wraps onto more lines than its box holds is drawn smaller, down to 60%, so
      // a caption never spills over its card.
      for (int smaller = px - 1; t && t->texture && smaller >= std::max(6, px * 3 / 5) &&
                                 static_cast<float>(t->h) > box.h + static_cast<float>(px) * 0.5f;
           --smaller)
        t = m.text(item.text, smaller, wrap, align);
      if (t && t->texture) {
        float w = static_cast<float>(t->w) / ts, h = static_cast<float>(t->h) / ts;
        float x = item.align == ScreenAlign::Left    ? box.x
                  : item.align == ScreenAlign::Right ? box.x + box.w - w
                                                     : box.x + (box.w - w) * 0.5f;
        SDL_FRect dst{x, box.y + (box.h - h) * 0.5f, w, h};
        SDL_Color sc = sdl_color(item.text_color);
        SDL_SetTextureColorMod(t->texture, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(t->texture, sc.a);
        SDL_RenderCopyF(r, t->texture, nullptr, &dst);
      }
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  SDL_RenderSetScale(r, 1.0f, 1.0f);
  SDL_RenderFlush(r);
  m.prune();
}

// An off-screen target has no window to show, so finishing the queued drawing is enough.
void Renderer::present() {
  if (impl_->surface)
    SDL_RenderFlush(impl_->renderer);
  else
    SDL_RenderPresent(impl_->renderer);
}

std::vector<std::uint32_t> Renderer::read_pixels() const {
  int w = width(), h = height();
  std::vector<std::uint32_t> px;
  if (w <= 0 || h <= 0) return px;
  px.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // A failed read gives an empty vector, which save_png() takes as failure.
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, px.data(), w * 4) !=
      0)
    return {};
  // The frame is opaque; a window's back buffer may carry no alpha.
  for (auto& p : px) p |= 0xffu;
  return px;
}

std::uint32_t Renderer::pixel(int x, int y) const {
  // Zero marks a point outside the frame or a failed read. It cannot be mistaken for black, which
  // comes back as 0x000000ff.
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  SDL_Rect one{x, y, 1, 1};
  std::uint32_t p = 0;
  if (SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_RGBA8888, &p, 4) != 0) return 0;
  return p | 0xffu;
}

bool Renderer::save_png(const std::string& path) const {
  std::vector<std::uint32_t> px = read_pixels();
  if (px.empty()) return false;
  // width() and height() are the sizes read_pixels() used, so the count check in encode_png()
  // holds.
  return write_png(path, width(), height(), px);
}

}  // namespace engine
