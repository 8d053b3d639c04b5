// The committed replay drives the headless game in scene 1: a crate is grabbed, swung and
// thrown, and the state dumps show it in the air and then landed somewhere else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/scenes.h"
#include "engine/app/host.h"
#include "engine/app/replay.h"
#include "engine/testing/harness.h"

namespace fs = std::filesystem;

namespace {

// found tells a missing object apart from one that really is at (0, 0).
struct Pose {
  double x = 0, y = 0;
  bool found = false;
};

// Parsing runs with exceptions off, so an absent or broken file gives a discarded value, a failed
// expectation and a Pose with found false. The loop doesn't stop at a match: if a path occurred
// twice, the last one would win.
Pose find_object(const fs::path& dump, const std::string& path) {
  std::ifstream in(dump);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  EXPECT_FALSE(doc.is_discarded()) << dump;
  Pose pose;
  if (!doc.is_object() || !doc.contains("objects")) return pose;
  for (const auto& o : doc["objects"]) {
    if (o.value("path", "") == path) {
      pose.x = o["x"].get<double>();
      pose.y = o["y"].get<double>();
      pose.found = true;
    }
  }
  return pose;
}

TEST(SandboxReplay, ThrowCrateReplayMovesTheCrate) {
  // The process id keeps test processes running at the same time out of each other's dumps.
  fs::path dir = fs::temp_directory_path() / ("ragyard_replay_" + std::to_string(::getpid()));
  fs::create_directories(dir);

  std::vector<engine::ReplayEvent> events;
  std::string error;
  ASSERT_TRUE(engine::load_replay(
      fs::path(RAGYARD_SOURCE_DIR) / "content/replays/throw_crate.replay", events, error))
      << error;
  // Dump events carry a bare file name; it is pointed into the temporary directory here, before
  // the events are moved into the host.
  for (auto& e : events)
    if (e.kind == engine::ReplayEvent::Kind::Dump) e.text = (dir / e.text).string();

  engine::testing::Harness h;
  content::register_scenes(h.runtime());
  h.runtime().load_scene(1);
  engine::Options opt;
  opt.headless = true;
  engine::Host host(h.runtime(), opt, std::move(events), {});
  EXPECT_EQ(host.run(), 0);

  Pose flying = find_object(dir / "throw_crate_in_flight.json", "Props/crate");
  Pose landed = find_object(dir / "throw_crate.json", "Props/crate");
  ASSERT_TRUE(flying.found);
  ASSERT_TRUE(landed.found);
  // It was dropped on the floor at (8, -3.5).
  EXPECT_GT(flying.y, -2.0) << "the crate should be in the air just after the throw";
  // The distance counts in either direction: landing at 6.5 or 9.5 passes, landing at 8.9 doesn't.
  EXPECT_GT(std::abs(landed.x - 8.0), 1.0) << "the throw should have carried it sideways";
  // A failed ASSERT returns before this line and leaves the dumps on disk, whereas a failed EXPECT
  // still gets here and deletes them.
  fs::remove_all(dir);
}

}  // namespace
