#pragma once
// The desktop window: opens it with its renderer and turns window events into input.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

struct SDL_Window;

namespace engine {

/// One platform event as the window reports it; the runtime, which owns input, feeds it on.
struct WindowEvent {
  /// What happened.
  enum class Kind {
    Resize,
    Quit,
    PointerMove,
    PointerButton,
    Wheel,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    Key
  };
  Kind kind = Kind::Quit;
  /// Resize: the size in pixels; pointer: the pixel; wheel: (0, steps); touch: the point as
  /// a fraction of the screen.
  Vec2 pos;
  int touch = 0;              // touch: its small id
  bool down = false;          // button or key pressed
  const char* key = nullptr;  // key name
};

/// The desktop window with its renderer; made by open(), one per game.
class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens a w x h window with a renderer (hardware, else software). Returns nullptr with
  /// a readable reason in `error` when there is no display or no video driver.
  static std::unique_ptr<Window> open(const std::string& title, int width, int height,
                                      std::string& error);

  /// Hands the pending events to sink in order. Returns false once the window was closed.
  bool poll_events(const std::function<void(const WindowEvent&)>& sink);
  /// True once the player closed the window.
  [[nodiscard]] bool closed() const { return closed_; }

  /// The window's renderer, alive as long as the window.
  [[nodiscard]] Renderer& renderer() { return *renderer_; }
  /// Window width in screen coordinates (pixels on most displays); 0 with no window.
  [[nodiscard]] int width() const;
  /// Window height, in the same units.
  [[nodiscard]] int height() const;
  /// Sets the title bar's text.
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
