// The window and the renderer meet the runtime here: the runtime owns input and the stage they
// feed and draw, so the render service never includes either.
#include "engine/runtime/frontend.h"

#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/runtime/runtime_impl.h"

namespace engine {

void render_frame(Renderer& renderer, Runtime& rt) {
  renderer.draw(rt.impl().stage);
}

void feed_window_event(Runtime& rt, const WindowEvent& e) {
  Input& in = rt.input();
  switch (e.kind) {
    case WindowEvent::Kind::Resize:
      rt.screen_width = static_cast<int>(e.pos.x);
      rt.screen_height = static_cast<int>(e.pos.y);
      break;
    case WindowEvent::Kind::Quit:
      rt.quit();
      break;
    case WindowEvent::Kind::PointerMove:
      in.feed_pointer_move(e.pos);
      break;
    case WindowEvent::Kind::PointerButton:
      in.feed_pointer_button(e.down);
      break;
    case WindowEvent::Kind::Wheel:
      in.feed_wheel(e.pos.y);
      break;
    case WindowEvent::Kind::TouchBegan:
    case WindowEvent::Kind::TouchMoved:
    case WindowEvent::Kind::TouchEnded: {
      // Scaled by the screen size at this event, which an earlier resize may have set.
      Vec2 p{e.pos.x * static_cast<float>(rt.screen_width),
             e.pos.y * static_cast<float>(rt.screen_height)};
      TouchPhase phase = e.kind == WindowEvent::Kind::TouchBegan   ? TouchPhase::Began
                         : e.kind == WindowEvent::Kind::TouchMoved ? TouchPhase::Moved
                                                                   : TouchPhase::Ended;
      in.feed_touch(e.touch, phase, p);
      break;
    }
    case WindowEvent::Kind::Key:
      if (e.key) in.feed_key(e.key, e.down);
      break;
  }
}

bool poll_window(Window& window, Runtime& rt) {
  return window.poll_events([&rt](const WindowEvent& e) { feed_window_event(rt, e); });
}

}  // namespace engine
