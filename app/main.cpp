// The ragyard executable: command line, services, scenes, then the host loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/app/cmdline.h"
#include "engine/app/host.h"
#include "engine/app/local_ads.h"
#include "engine/app/replay.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/runtime/frontend.h"
#include "engine/runtime/runtime.h"
#include "engine/store/sqlite_store.h"
#include "engine/ui/ui.h"
#include "saves/scene_slots.h"
#include "saves/scene_thumbnail.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "engine/app/state_dump.h"
#endif

namespace {

constexpr int kUsageError = 2;
constexpr int kRunError = 1;

int usage_error(const std::string& message) {
  std::fprintf(stderr, "ragyard: %s\n%s\n", message.c_str(), engine::usage_line().c_str());
  return kUsageError;
}

// The stored progress: the SQLite file in --data-dir or the user's data directory. A store
// that cannot be written is never used: with --data-dir the run stops; in the default
// directory it keeps its progress in memory and says so once.
bool open_store(engine::Runtime& rt, const engine::Options& opt) {
  std::filesystem::path dir =
      opt.data_dir.empty() ? engine::default_data_dir() : std::filesystem::path(opt.data_dir);
  if (dir.empty()) {
    engine::log_warning("store: no data directory (HOME is not set); progress is kept in memory");
    return true;
  }
  std::string error;
  saves::set_export_dir(dir / "scenes");
  auto store = engine::SqliteStore::open(dir / engine::SqliteStore::kFileName, &error);
  if (!store) {
    if (!opt.data_dir.empty()) {
      std::fprintf(stderr, "ragyard: cannot open the store in %s: %s\n", dir.c_str(),
                   error.c_str());
      return false;
    }
    engine::log_error("store: ", error, "; progress is kept in memory this run");
    return true;
  }
#ifdef __EMSCRIPTEN__
  // The browser keeps the file in memory: each committed write is copied to IndexedDB.
  store->set_after_commit([] { EM_ASM(Module.ragyardFlush && Module.ragyardFlush();); });
#endif
  rt.set_store(std::move(store));
  return true;
}

// A save's picture: the scene without its controls, small, from a renderer of its own.
void set_up_thumbnails(engine::Runtime& rt) {
  saves::set_thumbnail_source([&rt]() -> std::string {
    static std::unique_ptr<engine::Renderer> renderer;
    if (!renderer) {
      renderer = engine::Renderer::create_offscreen(256, 144);
      if (!renderer) return {};
      renderer->set_draw_overlay(false);
    }
    engine::render_frame(*renderer, rt);
    const std::vector<std::uint8_t> png =
        engine::encode_png(renderer->width(), renderer->height(), renderer->read_pixels());
    return std::string(png.begin(), png.end());
  });
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: one host frame per animation frame.
engine::Runtime* web_runtime = nullptr;
engine::Host* web_host = nullptr;

void web_frame() {
  if (!web_host) return;
  const bool first = web_host->frames() == 0;
  const double started = emscripten_get_now();
  const bool running = web_host->step();
  // The time the frame took in the game (update and draw), for the page's frame meter.
  EM_ASM(Module.ragyardFrameMs = $0, emscripten_get_now() - started);
  if (!running) {
    emscripten_cancel_main_loop();
    web_host->finish();
    EM_ASM(Module.ragyardQuit(););
    return;
  }
  if (first) EM_ASM(Module.ragyardFirstFrame(););
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// For the page's own test: the state dump as JSON text, and the frame count.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ragyard_web_dump_state() {
  static std::string text;
  text = web_runtime ? engine::state_dump_json(*web_runtime) : std::string("{}");
  return text.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE long ragyard_web_frames() {
  return web_host ? web_host->frames() : 0;
}
// The page is hidden or closed: the map keeps its scene as leaving it would.
extern "C" EMSCRIPTEN_KEEPALIVE void ragyard_web_autosave() {
  if (web_runtime) saves::autosave_loaded_map();
}
// The scene file the player picked, written by the page to its fixed path.
extern "C" EMSCRIPTEN_KEEPALIVE int ragyard_web_import_slot(int slot) {
  return web_runtime && saves::import_picked("/tmp/ragyard-import.json", slot) ? 1 : 0;
}
// The page's safe-area insets (a notch, rounded corners) in CSS pixels, the screen's own.
extern "C" EMSCRIPTEN_KEEPALIVE void ragyard_web_set_safe_insets(float left, float top, float right,
                                                                 float bottom) {
  if (web_runtime) web_runtime->overlay().safe_insets = {left, top, right, bottom};
}
// The page is hidden (1) or shown again (0): the loop stops, and goes on without counting
// the time away.
extern "C" EMSCRIPTEN_KEEPALIVE void ragyard_web_set_hidden(int hidden) {
  if (!web_host) return;
  if (hidden) {
    emscripten_pause_main_loop();
  } else {
    web_host->resume();
    emscripten_resume_main_loop();
  }
}
#endif

int main(int argc, char** argv) {
  engine::Options opt;
  std::string error;
  if (!engine::parse_command_line(argc, argv, opt, error)) return usage_error(error);
  if (opt.help) {
    std::fputs(engine::help_text().c_str(), stdout);
    return 0;
  }

  // A bad replay stops the run before it starts.
  std::vector<engine::ReplayEvent> replay;
  if (!opt.replay.empty() &&
      !engine::load_replay(opt.replay, replay, error, opt.frames.value_or(engine::kMaxFrames))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kUsageError;
  }

  engine::Runtime rt;
  // Set-up and shut-down between frames reach this runtime.
  engine::Runtime::Bind bind(rt);
  rt.screen_width = opt.width;
  rt.screen_height = opt.height;
#ifdef __EMSCRIPTEN__
  // A page cannot close its tab; a phone's or tablet's page is played by finger.
  rt.can_quit = false;
  // Laid out in CSS pixels: no text below what a phone's page can read.
  rt.overlay().min_text_px = 12.0f;
  rt.input().touch_screen =
      EM_ASM_INT(return window.matchMedia && matchMedia('(pointer: coarse)').matches ? 1 : 0;) != 0;
  // Played by finger: every control the layout places is a finger wide.
  if (rt.input().touch_screen) rt.overlay().min_touch_px = 44.0f;
#endif
  // Warnings and errors also go to the terminal; the game's debug lines stay in the log.
  rt.log().sink = [](const engine::LogLine& l) {
    if (l.level != engine::LogLevel::Info)
      std::fprintf(stderr, "[%s] %s\n", engine::to_string(l.level), l.text.c_str());
  };
  if (opt.seed) rt.random().seed(*opt.seed);

  if (opt.list_scenes) {
    content::register_scenes(rt);
    for (int index : rt.registered_scenes()) std::printf("%d\n", index);
    return 0;
  }

  if (opt.export_scene_slot || !opt.import_scene_file.empty()) {
    if (!open_store(rt, opt)) return kRunError;
    if (opt.export_scene_slot &&
        !saves::export_slot(*opt.export_scene_slot, opt.export_scene_file, error)) {
      std::fprintf(stderr, "ragyard: %s\n", error.c_str());
      return kRunError;
    }
    if (!opt.import_scene_file.empty()) {
      int slot = 0;
      for (int s = 1; s <= saves::kSlots && slot == 0; ++s)
        if (saves::read_slot(s).state == saves::SlotState::Empty) slot = s;
      if (slot == 0) {
        std::fprintf(stderr, "ragyard: every scene slot is taken: delete one first\n");
        return kRunError;
      }
      if (!saves::import_file(opt.import_scene_file, slot, error)) {
        std::fprintf(stderr, "ragyard: %s\n", error.c_str());
        return kRunError;
      }
      std::printf("imported into slot %d\n", slot);
    }
    return 0;
  }

  ragyard_app::Frontend frontend;
  if (!frontend.open(rt, opt, error)) {
    std::fprintf(stderr, "ragyard: %s\n", error.c_str());
    return kRunError;
  }
  if (!open_store(rt, opt)) return kRunError;
  rt.set_ads(std::make_unique<engine::LocalAds>(rt));

  set_up_thumbnails(rt);
#ifdef __EMSCRIPTEN__
  // The browser has no folder to show: Export downloads the file, Import opens a chooser.
  saves::ShareHooks share;
  share.exported = [](const std::filesystem::path& file) {
    EM_ASM({ Module.ragyardDownloadScene(UTF8ToString($0)); }, file.c_str());
  };
  share.pick = [](int slot) { EM_ASM({ Module.ragyardPickScene($0); }, slot); };
  saves::set_share_hooks(std::move(share));
#endif
  content::register_game_sounds();
  content::register_scenes(rt);
  rt.load_scene(opt.scene);
  if (rt.scene_index() != opt.scene)
    return usage_error("scene " + std::to_string(opt.scene) + " is not registered");

  engine::Host host(rt, opt, std::move(replay), frontend.host_frontend());
#ifdef __EMSCRIPTEN__
  // main's frame is never unwound: the loop keeps using rt, frontend and host.
  web_runtime = &rt;
  web_host = &host;
  emscripten_set_main_loop(web_frame, 0, true);
  return 0;
#else
  const int code = host.run();
  // Quitting leaves the map too: what it holds is there at the next start.
  saves::autosave_loaded_map();
  return code;
#endif
}
