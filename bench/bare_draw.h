#pragma once
// A bare SDL drawing loop on an off-screen software target: what a program without the
// engine does to draw its textured rectangles, the yardstick of the renderer. It makes the
// calls the software renderer makes: a plain copy for a sprite at a quarter turn, a copy of
// a turned image kept per texture, size and angle for a turned one, and triangles for a
// turned sprite too large for such an image, one geometry call per run of a texture.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

class b2Body;

namespace bench {

struct BareSprite {
  std::shared_ptr<const engine::TextureData> texture;
  b2Body* body;
  engine::Vec2 size, offset;
  engine::Color color;
  int order = 0;
};

class BareDraw {
 public:
  BareDraw(int width, int height);
  ~BareDraw();
  BareDraw(const BareDraw&) = delete;
  BareDraw& operator=(const BareDraw&) = delete;
  [[nodiscard]] bool ok() const;
  /// Clears to bg and draws every sprite at its body's pose through an orthographic view.
  void draw(const std::vector<BareSprite>& sprites, engine::Vec2 view_centre,
            float view_half_height, engine::Color bg);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bench
