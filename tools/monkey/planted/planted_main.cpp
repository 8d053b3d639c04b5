// A headless test build of the game with the planted-fault scene added, for the soak's own
// check that it finds what it should. Never installed, never part of the game.
#include <cstdio>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/app/cmdline.h"
#include "engine/app/host.h"
#include "engine/app/replay.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "tools/monkey/planted/planted_fault.h"

// Registers the game's scenes plus the planted one on a single runtime, then loads the chosen
// scene and hands the loop to the host, whose result becomes the exit code. Bad arguments, an
// unreadable replay or an unknown scene end the run earlier with 2.
int main(int argc, char** argv) {
  engine::Options opt;
  std::string error;
  if (!engine::parse_command_line(argc, argv, opt, error)) {
    std::fprintf(stderr, "ragyard_planted: %s\n", error.c_str());
    return 2;
  }
  engine::Runtime rt;
  engine::Runtime::Bind bind(rt);
  rt.screen_width = opt.width;
  rt.screen_height = opt.height;
  content::register_game_sounds();
  content::register_scenes(rt);
  planted::register_planted_scene(rt);
  // Answered before the headless check, so listing works without --headless.
  if (opt.list_scenes) {
    for (int index : rt.registered_scenes()) std::printf("%d\n", index);
    return 0;
  }
  if (!opt.headless) {
    std::fprintf(stderr, "ragyard_planted: runs headless only (--headless)\n");
    return 2;
  }
  std::vector<engine::ReplayEvent> replay;
  // Without --frames, kMaxFrames is the limit passed to the loader.
  if (!opt.replay.empty() &&
      !engine::load_replay(opt.replay, replay, error, opt.frames.value_or(engine::kMaxFrames))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // Info lines are dropped, leaving only the other levels on stderr.
  rt.log().sink = [](const engine::LogLine& l) {
    if (l.level != engine::LogLevel::Info)
      std::fprintf(stderr, "[%s] %s\n", engine::to_string(l.level), l.text.c_str());
  };
  // Seeded before the load, so random draws made while the scene starts also follow the seed.
  if (opt.seed) rt.random().seed(*opt.seed);
  rt.load_scene(opt.scene);
  // An unregistered scene shows up as an index that differs from the one requested.
  if (rt.scene_index() != opt.scene) {
    std::fprintf(stderr, "ragyard_planted: scene %d is not registered\n", opt.scene);
    return 2;
  }
  engine::Host host(rt, opt, std::move(replay), {});
  return host.run();
}
