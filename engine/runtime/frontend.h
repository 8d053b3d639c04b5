#pragma once
// The window and the renderer working for a runtime: the render service knows nothing of the
// runtime, so what joins the two lives here.
namespace engine {

class Renderer;
class Runtime;
class Window;
struct WindowEvent;

/// Draws one frame of rt (which must be the current runtime) with renderer: its loaded scenes,
/// its screen size and its overlay.
void render_frame(Renderer& renderer, Runtime& rt);
/// Feeds window's pending events to rt: pointer moves and the left button, touches (scaled to
/// pixels), keys by name, the wheel, the window size (rt.screen_width/height) and quit
/// (rt.quit()). Returns false once the window was closed.
bool poll_window(Window& window, Runtime& rt);
/// Hands one window event to rt: the screen size, quit, or this frame's input.
void feed_window_event(Runtime& rt, const WindowEvent& e);

}  // namespace engine
