// The ragyard executable: command line, services, scenes, then the host loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/ads/local_ads.h"
#include "engine/app/cmdline.h"
#include "engine/app/host.h"
#include "engine/app/replay.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/store/sqlite_store.h"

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
  rt.set_store(std::move(store));
  return true;
}

}  // namespace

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
  rt.screen_width = opt.width;
  rt.screen_height = opt.height;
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

  ragyard_app::Frontend frontend;
  if (!frontend.open(rt, opt, error)) {
    std::fprintf(stderr, "ragyard: %s\n", error.c_str());
    return kRunError;
  }
  if (!open_store(rt, opt)) return kRunError;
  rt.set_ads(std::make_unique<engine::LocalAds>(rt));

  content::register_game_sounds();
  content::register_scenes(rt);
  rt.load_scene(opt.scene);
  if (rt.scene_index() != opt.scene)
    return usage_error("scene " + std::to_string(opt.scene) + " is not registered");

  engine::Host host(rt, opt, std::move(replay), frontend.host_frontend());
  return host.run();
}
