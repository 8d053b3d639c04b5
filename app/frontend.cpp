#include "app/frontend.h"

#include <chrono>
#include <thread>

#include "engine/app/log.h"
#include "engine/audio/sdl_audio.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"

namespace engine {
// Completed once the window backend lands.
class Window {};
}  // namespace engine

namespace ragyard_app {

void register_host_scenes(engine::Runtime& /*rt*/) {}
bool has_demo_scene() { return false; }

Frontend::Frontend() = default;
Frontend::~Frontend() = default;

bool Frontend::open(engine::Runtime& rt, const engine::Options& opt, std::string& error) {
  opt_ = opt;
  if (opt.headless) return true;
  (void)rt;
  error = "no display: the window backend is not built yet, try --headless";
  return false;
}

bool Frontend::screenshot(engine::Runtime& rt, const std::string& file, std::string& error) {
  if (!offscreen_) {
    offscreen_ = engine::Renderer::create_offscreen(rt.screen_width, rt.screen_height, &error);
    if (!offscreen_) return false;
  }
  offscreen_->draw(rt);
  if (!offscreen_->save_png(file)) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

engine::HostFrontend Frontend::host_frontend() {
  engine::HostFrontend fe;
  fe.screenshot = [this](engine::Runtime& rt, const std::string& file, std::string& error) {
    return screenshot(rt, file, error);
  };
  if (!opt_.headless) {
    fe.sleep = [](double seconds) {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
  }
  return fe;
}

}  // namespace ragyard_app
