#include "app/frontend.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/audio/sdl_audio.h"
#include "engine/capture/capture.h"
#include "engine/capture/capture_files.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/runtime/frontend.h"
#include "engine/runtime/runtime.h"
#include "engine/store/sqlite_store.h"

namespace ragyard_app {

Frontend::Frontend() = default;
Frontend::~Frontend() {
  if (rt_ && capture_) engine::attach_capture(*rt_, nullptr);
}

void Frontend::open_capture(engine::Runtime& rt) {
  engine::CaptureSettings settings;
#ifdef __EMSCRIPTEN__
  // No threads in the page: slices between frames, with libwebp's quickest method so that
  // one frame's slice stays short.
  settings.worker_thread = false;
  settings.slice_seconds = 0.004;
  settings.clip.method = 0;
  settings.small_ring_frames = true;
#endif
  if (opt_.headless) {
    // A frame a slice, so a headless run's clips come out the same on every run.
    settings.worker_thread = false;
    settings.slice_seconds = 0.0;
  }
  capture_ = std::make_unique<engine::Capture>(settings);
  if (window_) {
    capture_->set_renderer(&window_->renderer());
  } else if (!opt_.clip.empty()) {
    // Headless: the ring's frames are drawn at their own size, the controls left out.
    const int h = std::max(1, std::min(settings.height, opt_.height));
    const int w = static_cast<int>(
        std::lround(static_cast<double>(opt_.width) * h / std::max(1, opt_.height)));
    std::string error;
    clip_renderer_ = engine::Renderer::create_offscreen(w, h, &error);
    if (clip_renderer_)
      capture_->set_renderer(clip_renderer_.get());
    else
      engine::log_error("clip: ", error);
    capture_->draws_own_frames = true;
  }
#ifdef __EMSCRIPTEN__
  capture_->set_sink(engine::download_sink());
#else
  const std::filesystem::path data =
      opt_.data_dir.empty() ? engine::default_data_dir() : std::filesystem::path(opt_.data_dir);
  capture_->set_sink(engine::file_sink(engine::capture_folder(data)));
#endif
  engine::attach_capture(rt, capture_.get());
}

bool Frontend::open(engine::Runtime& rt, const engine::Options& opt, std::string& error) {
  opt_ = opt;
  rt_ = &rt;
  // Headless: no window and no sound device; the runtime keeps its recording audio.
  if (opt.headless) {
    open_capture(rt);
    return true;
  }
  window_ = engine::Window::open("Ragyard", opt.width, opt.height, error);
  if (!window_) {
    if (error.rfind("no display", 0) != 0) error = "no display: " + error;
    error += ", try --headless";
    return false;
  }
  std::string audio_error;
  if (auto audio = engine::create_sdl_audio(&audio_error)) {
    rt.set_audio(std::move(audio));
  } else {
    engine::log_warning("audio: ", audio_error, "; the game runs silent");
  }
  open_capture(rt);
  return true;
}

bool Frontend::screenshot(engine::Runtime& rt, const std::string& file, std::string& error) {
  if (window_) {
    // Drawn again without presenting: the window's frame as it stands.
    engine::render_frame(window_->renderer(), rt);
    if (window_->renderer().save_png(file)) return true;
    error = "cannot write " + file;
    return false;
  }
  if (!offscreen_) {
    offscreen_ = engine::Renderer::create_offscreen(rt.screen_width, rt.screen_height, &error);
    if (!offscreen_) return false;
  }
  engine::render_frame(*offscreen_, rt);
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
  fe.end_frame = [this](engine::Runtime&) { capture_->end_frame(); };
  fe.clip = [this](engine::Runtime&, const std::string& file, std::string& error) {
    std::vector<std::uint8_t> bytes = capture_->encode_clip_now(error);
    if (bytes.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out) return true;
    error = "cannot write " + file;
    return false;
  };
  if (window_) {
    fe.poll_events = [this](engine::Runtime& rt) { return engine::poll_window(*window_, rt); };
    fe.draw = [this](engine::Runtime& rt) {
      engine::render_frame(window_->renderer(), rt);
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
