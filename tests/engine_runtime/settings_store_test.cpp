// Settings kept in the store: loaded when a store is set, a bad value replaced by its default
// with one log line, every change written through and read back after a restart.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"

using engine::Settings;

namespace {

// Filled before a runtime gets it, so the values look like those left by an earlier run.
std::unique_ptr<engine::MemoryStore> store_with(const std::map<std::string, int>& values) {
  auto s = std::make_unique<engine::MemoryStore>();
  for (const auto& [k, v] : values) s->set(k, v);
  return s;
}

// Counts lines that are both at Warning level and contain the text; each match adds 1 to n.
int warnings(engine::Runtime& rt, const std::string& text) {
  int n = 0;
  for (const engine::LogLine& l : rt.log().lines())
    n += l.level == engine::LogLevel::Warning && l.text.find(text) != std::string::npos;
  return n;
}

struct LoadCase {
  const char* name;
  std::map<std::string, int> stored;
  Settings::Key key;
  int expected;
  int log_lines;  // warnings naming the key
};

class SettingsLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SettingsLoad, TakesTheStoredValueOrFallsBackWithOneLine) {
  const LoadCase& c = GetParam();
  engine::Runtime rt;
  rt.set_store(store_with(c.stored));
  EXPECT_EQ(rt.settings().get(c.key), c.expected);
  // The enum value serves as an index into entries(), so the order of the keys and of that table
  // must agree.
  const std::string key = Settings::entries()[static_cast<std::size_t>(c.key)].key;
  EXPECT_EQ(warnings(rt, key), c.log_lines);
}

// A stored value out of range gives the default, not the nearest limit: 150 loads as 70, not 100.
// A missing setting warns only when some other setting is stored; a store holding just "coins"
// counts as a first run.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoad,
    ::testing::Values(
        LoadCase{"InRange", {{"settings.music_volume", 25}}, Settings::MusicVolume, 25, 0},
        LoadCase{"AboveRange", {{"settings.music_volume", 150}}, Settings::MusicVolume, 70, 1},
        LoadCase{"BelowRange", {{"settings.effects_volume", -5}}, Settings::EffectsVolume, 100, 1},
        LoadCase{"UnknownBlood", {{"settings.blood", 7}}, Settings::Blood, 0, 1},
        LoadCase{"BloodOff", {{"settings.blood", 2}}, Settings::Blood, 2, 0},
        LoadCase{"FlagNotZeroOrOne", {{"settings.left_handed", 3}}, Settings::LeftHanded, 0, 1},
        LoadCase{"MissingBesideOthers", {{"settings.blood", 1}}, Settings::Flashes, 0, 1},
        // A first run stores no setting at all: defaults, quietly.
        LoadCase{"FirstRun", {{"coins", 40}}, Settings::Controls, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStore, AChangeIsStoredAtOnceAndSurvivesARestart) {
  engine::Runtime first;
  first.set_store(std::make_unique<engine::MemoryStore>());
  Settings& s = first.settings();
  s.set(Settings::MusicVolume, 130);  // clamped
  s.set(Settings::Blood, static_cast<int>(engine::BloodLevel::Off));
  s.set(Settings::LeftHanded, 1);
  // A copy of the stored values, used below to fill a second store in place of a real restart.
  const std::map<std::string, int> kept = first.store().all();
  // The limited value is what gets stored, not the 130 asked for. Had 130 been written, the next
  // load would reject it and fall back to 70.
  EXPECT_EQ(kept.at("settings.music_volume"), 100);
  EXPECT_EQ(kept.at("settings.blood"), 2);
  EXPECT_EQ(kept.at("settings.left_handed"), 1);

  engine::Runtime again;
  again.set_store(store_with(kept));
  EXPECT_EQ(again.settings().music_volume(), 100);
  EXPECT_EQ(again.settings().blood(), engine::BloodLevel::Off);
  EXPECT_TRUE(again.settings().left_handed());
  // Mute was not set in the first run, so it comes back off.
  EXPECT_FALSE(again.settings().muted());
}

TEST(SettingsVolume, MuteSilencesBothCategoriesAndKeepsTheLevels) {
  Settings s;
  s.set(Settings::MusicVolume, 40);
  s.set(Settings::EffectsVolume, 80);
  // Levels are kept as percentages and given out as factors: 40 becomes 0.4 and 80 becomes 0.8.
  EXPECT_FLOAT_EQ(s.volume(engine::SoundCategory::Music), 0.4f);
  EXPECT_FLOAT_EQ(s.volume(engine::SoundCategory::Effects), 0.8f);
  s.set(Settings::Mute, 1);
  EXPECT_EQ(s.volume(engine::SoundCategory::Music), 0.0f);
  EXPECT_EQ(s.volume(engine::SoundCategory::Effects), 0.0f);
  // Unmuting must bring back 0.8 without setting the level again, so mute may not overwrite the
  // stored 80.
  s.set(Settings::Mute, 0);
  EXPECT_FLOAT_EQ(s.volume(engine::SoundCategory::Effects), 0.8f);
}

}  // namespace
