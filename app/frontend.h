#pragma once
// The window (or, headless, an off-screen renderer for screenshots) and the sound device.
#include <memory>
#include <string>

#include "engine/app/cmdline.h"
#include "engine/app/host.h"

namespace engine {
class Capture;
class Runtime;
class Renderer;
class Window;
}  // namespace engine

namespace ragyard_app {

class Frontend {
 public:
  Frontend();
  ~Frontend();
  /// Opens the window and the sound device (or nothing headless); false with the reason
  /// when a window was asked for and cannot be shown.
  bool open(engine::Runtime& rt, const engine::Options& opt, std::string& error);
  /// The hooks the host loop calls.
  engine::HostFrontend host_frontend();

 private:
  bool screenshot(engine::Runtime& rt, const std::string& file, std::string& error);
  void open_capture(engine::Runtime& rt);

  engine::Options opt_;
  engine::Runtime* rt_ = nullptr;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> offscreen_;
  // Headless clips are drawn small; the capture goes before the renderers it draws with.
  std::unique_ptr<engine::Renderer> clip_renderer_;
  std::unique_ptr<engine::Capture> capture_;
};

}  // namespace ragyard_app
