// The game plays the same for the same input: each replay's last dump, with its numbers rounded
// to 0.1 mm (so a compiler's last-bit choices do not count), hashes to the value stored in
// tests/content/determinism_hashes.txt. A change that is meant to alter what a replay does
// updates the stored values with:
//   RAGYARD_UPDATE_HASHES=1 build/release/tests/test_content --gtest_filter='Determinism*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "content/sounds.h"
#include "tests/common/replay_fixture.h"

namespace {

const std::filesystem::path kHashes =
    std::filesystem::path(RAGYARD_SOURCE_DIR) / "tests/content/determinism_hashes.txt";

// Numbers rounded to four decimals, everything else as dumped.
void round_numbers(nlohmann::json& j) {
  if (j.is_number_float()) {
    j = std::round(j.get<double>() * 1e4) / 1e4;
  } else if (j.is_structured()) {
    for (auto& v : j) round_numbers(v);
  }
}

std::string fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

std::map<std::string, std::string> read_hashes() {
  std::map<std::string, std::string> out;
  std::ifstream in(kHashes);
  std::string name, hash;
  while (in >> name >> hash) out[name] = hash;
  return out;
}

struct Case {
  const char* replay;
  int scene;
  const char* last_dump;
};

class Determinism : public testing_support::ReplayFixture,
                    public ::testing::WithParamInterface<Case> {
  // The clips are registered once per process: register them before every run, so a run
  // alone plays the same sounds as one after others.
  void prepare(engine::Runtime&) override { content::register_game_sounds(); }
};

TEST_P(Determinism, TheLastDumpHashesToTheStoredValue) {
  const Case& c = GetParam();
  play(c.replay, c.scene);
  nlohmann::json d = dump(c.last_dump);
  ASSERT_TRUE(d.is_object());
  round_numbers(d);
  const std::string hash = fnv1a(d.dump());

  std::map<std::string, std::string> stored = read_hashes();
  if (std::getenv("RAGYARD_UPDATE_HASHES")) {
    stored[c.replay] = hash;
    std::ofstream out(kHashes);
    for (const auto& [name, value] : stored) out << name << ' ' << value << '\n';
    GTEST_SKIP() << "stored " << c.replay << " " << hash;
  }
  ASSERT_TRUE(stored.count(c.replay)) << "no stored hash for " << c.replay;
  EXPECT_EQ(stored[c.replay], hash)
      << c.replay << " now plays differently; if that is meant, update the stored values "
      << "(see the top of this file)";
}

// A blast among ragdolls, a rope under load, and a level played to its finish.
INSTANTIATE_TEST_SUITE_P(Replays, Determinism,
                         ::testing::Values(Case{"bomb_ragdoll", 1, "bomb_ragdoll.json"},
                                           Case{"rope_crate", 1, "rope_crate.json"},
                                           Case{"level1_finish", 5, "level1_finish.json"}),
                         [](const auto& info) { return std::string(info.param.replay); });

}  // namespace
