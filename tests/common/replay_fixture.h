// Plays a committed replay headless on the real content and reads back the state dumps it
// writes, for the tests that check a replay through its dumps.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "engine/app/host.h"
#include "engine/app/replay.h"
#include "engine/testing/harness.h"

namespace testing_support {

/// The events of content/replays/<name>.replay. Its dumps are written under `dump_dir`, or
/// dropped when `dump_dir` is empty.
inline std::vector<engine::ReplayEvent> replay_events(const std::string& name,
                                                      const std::filesystem::path& dump_dir = {}) {
  std::vector<engine::ReplayEvent> events;
  std::string error;
  EXPECT_TRUE(engine::load_replay(
      std::filesystem::path(RAGYARD_SOURCE_DIR) / "content/replays" / (name + ".replay"), events,
      error))
      << error;
  if (dump_dir.empty())
    std::erase_if(events, [](const engine::ReplayEvent& e) {
      return e.kind == engine::ReplayEvent::Kind::Dump;
    });
  for (auto& e : events)
    if (e.kind == engine::ReplayEvent::Kind::Dump) e.text = (dump_dir / e.text).string();
  return events;
}

/// Registers the real scenes and opens `scene`.
inline void open_scene(engine::testing::Harness& h, int scene) {
  content::register_scenes(h.runtime());
  h.runtime().load_scene(scene);
}

/// Plays `events` headless to their end on what `h` has open.
inline void run_headless(engine::testing::Harness& h, std::vector<engine::ReplayEvent> events,
                         engine::HostFrontend frontend = {}) {
  engine::Options opt;
  opt.headless = true;
  engine::Host host(h.runtime(), opt, std::move(events), std::move(frontend));
  EXPECT_EQ(host.run(), 0);
}

class ReplayFixture : public ::testing::Test {
 protected:
  // One folder per test, so tests of one executable never read each other's dumps.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("ragyard_replay_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());

  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  /// Plays content/replays/<name>.replay from `scene`; its dumps land in `dir`.
  void play(const std::string& name, int scene = 1) {
    std::vector<engine::ReplayEvent> events = replay_events(name, dir);
    if (events.empty()) return;  // unreadable: replay_events failed the test
    engine::testing::Harness h;
    prepare(h.runtime());
    if (HasFatalFailure()) return;
    open_scene(h, scene);
    run_headless(h, std::move(events));
  }

  /// Runs before the scenes are registered: a test that needs a real store or ads sets them.
  virtual void prepare(engine::Runtime&) {}

  /// The dump the replay wrote under `file`; a discarded value when it is missing or bad.
  nlohmann::json dump(const std::string& file) {
    std::ifstream in(dir / file);
    nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(d.is_object()) << file;
    return d;
  }

  /// The dumped object at `path`, or null.
  static const nlohmann::json* object(const nlohmann::json& d, const std::string& path) {
    if (!d.is_object() || !d.contains("objects")) return nullptr;
    for (const nlohmann::json& o : d["objects"])
      if (o.value("path", "") == path) return &o;
    return nullptr;
  }
};

}  // namespace testing_support
