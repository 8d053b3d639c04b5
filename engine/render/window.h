#pragma once
// The desktop window: opens it with its renderer and turns window events into input.
#include <map>
#include <memory>
#include <string>

#include "engine/render/renderer.h"

struct SDL_Window;

namespace engine {

class Runtime;

class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens a w x h window with a renderer (hardware, else software). Returns nullptr with
  /// a readable reason in `error` when there is no display or no video driver.
  static std::unique_ptr<Window> open(const std::string& title, int width, int height,
                                      std::string& error);

  /// Feeds the pending events to rt: pointer moves and the left button, touches (scaled to
  /// pixels), keys by name, the wheel, the window size (rt.screen_width/height) and quit
  /// (rt.quit()). Returns false once the window was closed.
  bool poll_events(Runtime& rt);
  [[nodiscard]] bool closed() const { return closed_; }

  [[nodiscard]] Renderer& renderer() { return *renderer_; }
  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;
  void set_title(const std::string& title);

 private:
  Window() = default;
  int finger_slot(long long finger, bool allocate);

  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::map<long long, int> fingers_;  // SDL finger id -> small touch id
  bool closed_ = false;
  bool video_started_ = false;
};

}  // namespace engine
