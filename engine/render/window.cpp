/*
 * Opens an SDL window together with its renderer, then turns SDL's event queue into WindowEvents
 * for a caller's sink. open() builds the Window step by step and hands it over only when every
 * step worked; the destructor undoes whatever was reached. poll_events() drains the queue on each
 * call and keeps two things between calls: the closed flag, which is never cleared, and the map
 * from SDL finger ids to small touch ids.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <string>

#include "engine/render/renderer_impl.h"

namespace engine {

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height,
                                     std::string& error) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "window size out of range: " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  if (SDL_GetNumVideoDrivers() <= 0) {
    error = "no video driver available: SDL was built without one";
    return nullptr;
  }
  // Mouse and touch are fed separately; SDL must not fake one from the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: the video system could not start (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  // Set as soon as SDL's video is up, so that each failed return below lets w's destructor shut it
  // down again, along with the window if one was made.
  w->video_started_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) {
    error = "no display: no video driver could be started";
    return nullptr;
  }
  // With no window system SDL falls back to drivers that show nothing; only take them when
  // asked for by name.
  std::string name = driver;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=dummy, name and asked match and the dummy driver is accepted; with the
  // variable unset, the same driver counts as no display.
  if ((name == "offscreen" || name == "dummy") && !(asked && name == asked)) {
    error = "no display: no window system found (DISPLAY and WAYLAND_DISPLAY unusable)";
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
  // The canvas is backed by device pixels; the window's size (and the layout) stays in CSS
  // pixels, and the renderer scales between the two.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  // Drawn in 2D in order: a depth buffer at device pixels would only cost fill and memory.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
#endif
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
  // Tried only when no accelerated renderer can be made, so a machine without usable graphics
  // hardware still gets a picture.
  if (!r) r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Renderer::Impl>();
  impl->renderer = r;
  impl->window = w->window_;
  w->renderer_ = std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
  return w;
}

Window::~Window() {
  renderer_.reset();  // the renderer goes before its window
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return h;
}

void Window::set_title(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

int Window::finger_slot(long long finger, bool allocate) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Lowest free small id, so touch ids read 0, 1, 2 ... like the mouse's touch.
  int id = 0;
  // Tries ids upwards from 0 until no finger holds one: with 0 and 2 in use, a new finger gets 1.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const auto& [f, slot] : fingers_)
      if (slot == id) taken = true;
    if (!taken) break;
  }
  fingers_[finger] = id;
  return id;
}

bool Window::poll_events(const std::function<void(const WindowEvent&)>& sink) {
  auto send = [&sink](WindowEvent::Kind kind, Vec2 pos = {}, int touch = 0, bool down = false,
                      const char* key = nullptr) {
    // An empty sink is allowed: the queue is still drained and a quit still noted.
    if (sink) sink(WindowEvent{kind, pos, touch, down, key});
  };
  // The current size goes out first on every poll, even when nothing changed, so touches later in
  // the queue are scaled by a known screen size.
  int w = width(), h = height();
  if (w > 0 && h > 0)
    send(WindowEvent::Kind::Resize, {static_cast<float>(w), static_cast<float>(h)});
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        send(WindowEvent::Kind::Quit);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 &&
            e.window.data2 > 0)
          send(WindowEvent::Kind::Resize,
               {static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        send(WindowEvent::Kind::PointerMove,
             {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // The button event carries no position, so the pointer is moved to the click first.
        send(WindowEvent::Kind::PointerMove,
             {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        send(WindowEvent::Kind::PointerButton, {}, 0, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: {
        float dy = e.wheel.preciseY;
        // A flipped wheel reports its steps with the opposite sign; -1 becomes 1 here.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
        send(WindowEvent::Kind::Wheel, {0.0f, dy});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vec2 p{e.tfinger.x, e.tfinger.y};
        long long finger = static_cast<long long>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          send(WindowEvent::Kind::TouchBegan, p, finger_slot(finger, true));
        } else if (e.type == SDL_FINGERMOTION) {
          int id = finger_slot(finger, false);
          // A finger with no recorded touch down has no id, and its moves are dropped.
          if (id >= 0) send(WindowEvent::Kind::TouchMoved, p, id);
        } else {
          int id = finger_slot(finger, false);
          if (id >= 0) send(WindowEvent::Kind::TouchEnded, p, id);
          // Freed only after the end is sent; the next finger down, even in this same poll, may
          // take the id.
          fingers_.erase(finger);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Held keys repeat their down event; only the first press is passed on.
        if (e.key.repeat) break;
        const char* name = SDL_GetKeyName(e.key.keysym.sym);
        // Keys without a name come as an empty string and are skipped. The pointer belongs to SDL
        // and may be overwritten by the next lookup, so a sink that keeps the name must copy it.
        if (name && *name) send(WindowEvent::Kind::Key, {}, 0, e.type == SDL_KEYDOWN, name);
        break;
      }
      default:
        break;
    }
  }
  return !closed_;
}

}  // namespace engine
