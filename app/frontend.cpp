/*
 * Opens the game's window and sound device and gives the host loop callbacks onto them. open()
 * runs first and settles the mode: host_frontend() and screenshot() both test window_, which stays
 * null in a headless run. Screenshots come from the window's renderer or, without one, from an
 * off-screen renderer made on first need and kept.
 */
#include "app/frontend.h"

#include <chrono>
#include <thread>

#include "engine/audio/sdl_audio.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/runtime/runtime.h"

namespace ragyard_app {

Frontend::Frontend() = default;
// Defined here, where Window and Renderer are complete types, as unique_ptr needs to delete them.
Frontend::~Frontend() = default;

bool Frontend::open(engine::Runtime& rt, const engine::Options& opt, std::string& error) {
  opt_ = opt;
  // Headless: no window and no sound device; the runtime keeps its recording audio.
  if (opt.headless) return true;
  window_ = engine::Window::open("Ragyard", opt.width, opt.height, error);
  if (!window_) {
    // An error that already starts with "no display" keeps its single prefix.
    if (error.rfind("no display", 0) != 0) error = "no display: " + error;
    error += ", try --headless";
    return false;
  }
  std::string audio_error;
  if (auto audio = engine::create_sdl_audio(&audio_error)) {
    rt.set_audio(std::move(audio));
  } else {
    // A sound failure does not fail open().
    engine::log_warning("audio: ", audio_error, "; the game runs silent");
  }
  return true;
}

bool Frontend::screenshot(engine::Runtime& rt, const std::string& file, std::string& error) {
  if (window_) {
    // Drawn again without presenting: the window's frame as it stands.
    window_->renderer().draw(rt);
    if (window_->renderer().save_png(file)) return true;
    error = "cannot write " + file;
    return false;
  }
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

// The callbacks capture this, so the Frontend must outlive the returned hooks. Headless, only
// screenshot is assigned.
engine::HostFrontend Frontend::host_frontend() {
  engine::HostFrontend fe;
  fe.screenshot = [this](engine::Runtime& rt, const std::string& file, std::string& error) {
    return screenshot(rt, file, error);
  };
  if (window_) {
    fe.poll_events = [this](engine::Runtime& rt) { return window_->poll_events(rt); };
    fe.draw = [this](engine::Runtime& rt) {
      window_->renderer().draw(rt);
      window_->renderer().present();
    };
#ifndef __EMSCRIPTEN__
    // A browser paces frames itself; sleeping there would only block its page.
    fe.sleep = [](double seconds) {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
#endif
  }
  return fe;
}

}  // namespace ragyard_app
