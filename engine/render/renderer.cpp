#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/renderer_impl.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr long kTextKeepFrames = 300;

std::uint8_t byte_of(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color sdl_color(Color c) {
  return {byte_of(c.r), byte_of(c.g), byte_of(c.b), byte_of(c.a)};
}

Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A polygon vertex in screen pixels with its texture coordinate.
struct Vert {
  Vec2 p;
  Vec2 uv;
};
using Poly = std::vector<Vert>;

float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

float signed_area(const std::vector<Vec2>& pts) {
  float a = 0.0f;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) a += cross(pts[j], pts[i]);
  return a * 0.5f;
}

// Keeps the part of `poly` inside the convex polygon `clip` (Sutherland-Hodgman).
Poly clip_poly(const Poly& poly, const std::vector<Vec2>& clip) {
  float orient = signed_area(clip) >= 0.0f ? 1.0f : -1.0f;
  Poly out = poly;
  for (std::size_t e = 0; e < clip.size() && !out.empty(); ++e) {
    Vec2 a = clip[e], b = clip[(e + 1) % clip.size()];
    auto side = [&](Vec2 p) { return orient * cross(b - a, p - a); };
    Poly in = std::move(out);
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
      const Vert& cur = in[i];
      const Vert& prev = in[(i + in.size() - 1) % in.size()];
      float sc = side(cur.p), sp = side(prev.p);
      if ((sc >= 0.0f) != (sp >= 0.0f)) {
        float t = sp / (sp - sc);
        out.push_back({prev.p + (cur.p - prev.p) * t, prev.uv + (cur.uv - prev.uv) * t});
      }
      if (sc >= 0.0f) out.push_back(cur);
    }
  }
  return out;
}

void draw_poly(SDL_Renderer* r, SDL_Texture* tex, const Poly& poly, Color color) {
  if (poly.size() < 3) return;
  SDL_Color c = sdl_color(color);
  if (c.a == 0) return;
  std::vector<SDL_Vertex> v;
  v.reserve(poly.size());
  for (const Vert& p : poly) v.push_back({{p.p.x, p.p.y}, c, {p.uv.x, p.uv.y}});
  std::vector<int> idx;
  idx.reserve((poly.size() - 2) * 3);
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i + 1);
  }
  SDL_RendererInfo info;
  bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (!software) {
    SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
    return;
  }
  // One triangle per call: the software renderer reads a pair of triangles that looks like
  // an axis-aligned rectangle as a plain rectangle copy, and gets turned or clipped
  // shapes wrong.
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
    SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), &idx[t], 3);
}

// A textured quad without shear drawn as a turned (and mirrored) copy: exact texel
// placement, where the software renderer's triangle mapping can be off by a texel (which
// only shows on tiny textures).
bool draw_turned_copy(SDL_Renderer* r, SDL_Texture* tex, const Poly& q, Color color) {
  if (q.size() != 4) return false;
  Vec2 across = q[1].p - q[0].p, down = q[3].p - q[0].p;
  float w = across.length(), h = down.length();
  if (w <= 0.0f || h <= 0.0f || std::fabs(dot(across, down)) > 1e-3f * w * h) return false;
  Vec2 centre = (q[0].p + q[2].p) * 0.5f;
  // Screen y grows downwards, so atan2 gives SDL's clockwise angle.
  double angle = std::atan2(across.y, across.x) * kRad2Deg;
  // The software renderer's turned copies show steps at small angles; there triangles
  // look better, and copies are kept for the quarter turns where they are exact.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    double rest = std::fabs(std::remainder(angle, 90.0));
    if (rest > 0.05) return false;
    angle = std::round(angle / 90.0) * 90.0;
  }
  // Mirrored (left-handed) corners: a vertical flip under the turn is the horizontal mirror.
  SDL_RendererFlip flip = cross(across, down) < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  SDL_Color c = sdl_color(color);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_RenderCopyExF(r, tex, nullptr, &dst, angle, nullptr, flip);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

// Screen corners of a box of `half` size around `centre` in an object's local space.
std::vector<Vec2> object_box(const Camera& cam, const Object& o, Vec2 centre, Vec2 half) {
  const Vec2 local[4] = {{centre.x - half.x, centre.y + half.y},
                         {centre.x + half.x, centre.y + half.y},
                         {centre.x + half.x, centre.y - half.y},
                         {centre.x - half.x, centre.y - half.y}};
  std::vector<Vec2> out;
  for (Vec2 l : local) out.push_back(cam.world_to_screen(o.transform_point(l)));
  return out;
}

Poly quad(const std::vector<Vec2>& corners) {
  static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Poly p;
  for (std::size_t i = 0; i < 4 && i < corners.size(); ++i) p.push_back({corners[i], uv[i]});
  return p;
}

struct Drawable {
  int order;
  std::uint64_t serial;
  Component* comp;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Caches

Renderer::Impl::~Impl() {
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
}

SDL_Texture* Renderer::Impl::texture_for(const Texture& t) {
  const auto& data = t.data();
  if (!data || data->width <= 0 || data->height <= 0 ||
      data->rgba.size() !=
          static_cast<std::size_t>(data->width) * static_cast<std::size_t>(data->height))
    return nullptr;
  auto it = textures.find(data.get());
  if (it != textures.end()) {
    if (it->second.source.lock() == data) return it->second.texture;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures.erase(it);
  }
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC,
                                       data->width, data->height);
  if (tex) {
    SDL_UpdateTexture(tex, nullptr, data->rgba.data(), data->width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  textures[data.get()] = {data, tex};
  return tex;
}

TTF_Font* Renderer::Impl::font(int px) {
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
  std::string key =
      std::to_string(px) + "|" + std::to_string(wrap_px) + "|" + std::to_string(align) + "|" + s;
  auto it = texts.find(key);
  if (it != texts.end()) {
    it->second.last_used = frame;
    return &it->second;
  }
  TTF_Font* f = font(px);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, align);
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
  return &(texts[key] = entry);
}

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
}

// ---------------------------------------------------------------------------------------
// Renderer

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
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

bool Renderer::is_offscreen() const {
  return impl_->surface != nullptr;
}
const std::string& Renderer::font_error() const {
  return impl_->font_error;
}

void Renderer::resize(int width, int height) {
  if (!impl_->surface || width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
  if (width == impl_->surface->w && height == impl_->surface->h) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!s) return;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    SDL_FreeSurface(s);
    return;
  }
  // Textures belong to their renderer.
  impl_->clear_caches();
  SDL_DestroyRenderer(impl_->renderer);
  SDL_FreeSurface(impl_->surface);
  impl_->surface = s;
  impl_->renderer = r;
}

void Renderer::draw(Runtime& rt) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.renderer;
  ++m.frame;
  int ow = width(), oh = height();
  float sx = rt.screen_width > 0 ? static_cast<float>(ow) / static_cast<float>(rt.screen_width) : 1;
  float sy =
      rt.screen_height > 0 ? static_cast<float>(oh) / static_cast<float>(rt.screen_height) : 1;
  SDL_RenderSetClipRect(r, nullptr);
  SDL_RenderSetScale(r, sx, sy);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  Camera* cam = Camera::main();
  SDL_Color bg = sdl_color(cam ? cam->background : Color{0.15f, 0.15f, 0.15f, 1.0f});
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(r);

  // World: every sprite, line and particle system, by order, then creation.
  if (cam) {
    std::vector<Drawable> items;
    for_each_object([&](Object& o) {
      if (o.is_destroying() || !o.active_in_hierarchy()) return;
      for (const auto& c : o.components()) {
        if (!c->is_active_and_enabled()) continue;
        if (auto* s = dynamic_cast<Sprite*>(c.get()))
          items.push_back({s->order, s->draw_serial(), s});
        else if (auto* l = dynamic_cast<Line*>(c.get()))
          items.push_back({l->order, l->draw_serial(), l});
        else if (auto* p = dynamic_cast<ParticleEmitter*>(c.get()))
          items.push_back({p->settings.order, p->draw_serial(), p});
      }
    });
    std::sort(items.begin(), items.end(), [](const Drawable& a, const Drawable& b) {
      return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    for (const Drawable& d : items) {
      if (auto* s = dynamic_cast<Sprite*>(d.comp)) {
        Object& o = s->object();
        Poly poly = quad(object_box(*cam, o, s->offset, s->size * 0.5f));
        if (s->masked) {
          // Clipped to every mask on the object and its parents; with none it stays hidden.
          bool any = false;
          for (Object* p = &o; p && !poly.empty(); p = p->parent())
            for (SpriteMask* mask : p->get_components<SpriteMask>()) {
              if (!mask->is_active_and_enabled()) continue;
              any = true;
              poly = clip_poly(poly, object_box(*cam, *p, {}, mask->size * 0.5f));
            }
          if (!any) continue;
        }
        SDL_Texture* tex = m.texture_for(s->texture);
        if (tex && !s->masked && draw_turned_copy(r, tex, poly, s->color)) continue;
        draw_poly(r, tex, poly, s->color);
      } else if (auto* l = dynamic_cast<Line*>(d.comp)) {
        Vec2 dir = (l->end - l->start).normalized();
        if (dir == Vec2{}) continue;
        Vec2 n = Vec2{-dir.y, dir.x} * (l->width * 0.5f);
        Poly poly;
        for (Vec2 w : {l->start + n, l->end + n, l->end - n, l->start - n})
          poly.push_back({cam->world_to_screen(w), {}});
        draw_poly(r, nullptr, poly, l->color);
      } else if (auto* pe = dynamic_cast<ParticleEmitter*>(d.comp)) {
        float h = pe->settings.size * 0.5f;
        for (const auto& p : pe->particles()) {
          Color c = pe->settings.color;
          if (p.life > 0.0f) c.a *= std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f);
          Poly poly;
          for (Vec2 w :
               {p.pos + Vec2{-h, h}, p.pos + Vec2{h, h}, p.pos + Vec2{h, -h}, p.pos + Vec2{-h, -h}})
            poly.push_back({cam->world_to_screen(w), {}});
          draw_poly(r, nullptr, poly, c);
        }
      }
    }
  }

  // Overlay controls in draw order, clipped to the scroll views around them.
  ui::Overlay& ov = rt.overlay();
  float scale = ov.scale();
  for (ui::Rect* rect : ov.controls()) {
    Object& o = rect->object();
    auto to_screen = [&](const ui::RectArea& a) {
      Vec2 tl = ov.overlay_to_screen({a.min.x, a.max.y});
      Vec2 br = ov.overlay_to_screen({a.max.x, a.min.y});
      return SDL_FRect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    };
    bool clipped = false;
    SDL_FRect clip{0, 0, 0, 0};
    for (ui::Rect* p = rect->parent_rect(); p; p = p->parent_rect()) {
      auto* sv = p->get_component<ui::ScrollView>();
      if (!sv || !sv->enabled()) continue;
      SDL_FRect c = to_screen(p->overlay_rect());
      if (!clipped) {
        clip = c;
        clipped = true;
      } else {
        float x0 = std::max(clip.x, c.x), y0 = std::max(clip.y, c.y);
        float x1 = std::min(clip.x + clip.w, c.x + c.w), y1 = std::min(clip.y + clip.h, c.y + c.h);
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
    }
    if (clipped) {
      if (clip.w <= 0.0f || clip.h <= 0.0f) continue;
      SDL_Rect ic{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                  static_cast<int>(std::ceil(clip.w)), static_cast<int>(std::ceil(clip.h))};
      SDL_RenderSetClipRect(r, &ic);
    } else {
      SDL_RenderSetClipRect(r, nullptr);
    }

    SDL_FRect box = to_screen(rect->overlay_rect());
    auto* button = o.get_component<ui::Button>();
    if (auto* img = o.get_component<ui::Image>(); img && img->is_active_and_enabled()) {
      Color c = img->color;
      if (button && button->enabled()) c = multiply(c, button->current_color());
      SDL_Color sc = sdl_color(c);
      if (SDL_Texture* tex = m.texture_for(img->texture)) {
        SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(tex, sc.a);
        SDL_RenderCopyF(r, tex, nullptr, &box);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
      } else if (sc.a > 0) {
        SDL_SetRenderDrawColor(r, sc.r, sc.g, sc.b, sc.a);
        SDL_RenderFillRectF(r, &box);
      }
    }
    if (auto* label = o.get_component<ui::Label>();
        label && label->is_active_and_enabled() && !label->text.empty()) {
      int px = std::max(1, static_cast<int>(std::lround(label->font_size * scale)));
      int align = label->align == ui::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                  : label->align == ui::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER;
      int wrap = std::max(0, static_cast<int>(std::lround(box.w)));
      const Impl::CachedText* t = m.text(label->text, px, wrap, align);
      if (t && t->texture) {
        float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
        float x = label->align == ui::TextAlign::Left    ? box.x
                  : label->align == ui::TextAlign::Right ? box.x + box.w - w
                                                         : box.x + (box.w - w) * 0.5f;
        SDL_FRect dst{x, box.y + (box.h - h) * 0.5f, w, h};
        SDL_Color sc = sdl_color(label->color);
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
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, px.data(), w * 4) !=
      0)
    return {};
  // The frame is opaque; a window's back buffer may carry no alpha.
  for (auto& p : px) p |= 0xffu;
  return px;
}

std::uint32_t Renderer::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  SDL_Rect one{x, y, 1, 1};
  std::uint32_t p = 0;
  if (SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_RGBA8888, &p, 4) != 0) return 0;
  return p | 0xffu;
}

bool Renderer::save_png(const std::string& path) const {
  std::vector<std::uint32_t> px = read_pixels();
  if (px.empty()) return false;
  return write_png(path, width(), height(), px);
}

}  // namespace engine
