#pragma once
// Draws a stage's loaded scenes: the world through the main camera, then the screen
// overlay. Backends: a window (see window.h) or an off-screen surface that needs no display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Stage;
class Window;

/// Draws a stage's scene and overlay to a window or an off-screen surface.
class Renderer {
 public:
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Software renderer on an off-screen w x h surface; nullptr (and the reason in `error`)
  /// when it cannot be made.
  static std::unique_ptr<Renderer> create_offscreen(int width, int height,
                                                    std::string* error = nullptr);

  /// Draws one frame of a stage: its scenes through the main camera (the camera's background,
  /// sprites, lines and particles by order then creation), then its overlay (ScreenLayer).
  /// Drawing is done in the stage's screen pixels and scaled to the output when they differ.
  void draw(Stage& stage);
  /// Whether draw() puts the overlay controls over the scene (off for a picture of the scene).
  void set_draw_overlay(bool on);
  /// Shows the drawn frame in the window; nothing off-screen.
  void present();

  /// Pixels of the frame drawn last (0xRRGGBBAA, top row first, opaque). For a window, read
  /// between draw() and present().
  [[nodiscard]] std::vector<std::uint32_t> read_pixels() const;
  /// Pixel at (x, y) of the frame drawn last, or 0 outside it.
  [[nodiscard]] std::uint32_t pixel(int x, int y) const;
  /// Writes the frame drawn last as a PNG file; false when it could not be written.
  bool save_png(const std::string& path) const;

  /// Output width in pixels.
  [[nodiscard]] int width() const;
  /// Output height in pixels.
  [[nodiscard]] int height() const;
  /// New off-screen surface size (a window's size follows the window).
  void resize(int width, int height);
  /// True for an off-screen surface (no window).
  [[nodiscard]] bool is_offscreen() const;

  /// Text drawing is skipped when the font is missing; this says why.
  [[nodiscard]] const std::string& font_error() const;

  struct Impl;

 private:
  friend class Window;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
