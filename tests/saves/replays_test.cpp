// The save and continue replays, played headless on the real content and checked through
// their dumps.
#include <algorithm>
#include <string>
#include <vector>

#include "common/replay_fixture.h"

using nlohmann::json;

namespace {

class SavesReplay : public testing_support::ReplayFixture {
 protected:
  // Paths of the player's objects (props, bodies, ropes) with their places.
  static std::vector<std::pair<std::string, std::pair<double, double>>> made(const json& d) {
    std::vector<std::pair<std::string, std::pair<double, double>>> out;
    for (const json& o : d["objects"]) {
      const std::string p = o.value("path", "");
      if (p.rfind("Props/", 0) == 0 || p.rfind("livings_controller/Human", 0) == 0 ||
          p.rfind("Controllers/LineDrawer/rope", 0) == 0)
        out.push_back({p, {o["x"].get<double>(), o["y"].get<double>()}});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static json page(const json& d) {
    for (const json& o : d["objects"])
      if (o.contains("fields") && o["fields"].contains("scenes_page_controller"))
        return o["fields"]["scenes_page_controller"];
    return {};
  }
};

TEST_F(SavesReplay, SaveClearAndLoadGiveTheSceneBack) {
  play("save_load");
  const json saved = dump("save_load_saved.json");
  const json cleared = dump("save_load_cleared.json");
  const json loaded = dump("save_load.json");
  EXPECT_EQ(page(saved)["slot_1"], "map 1");
  EXPECT_TRUE(made(cleared).empty());
  const auto a = made(saved);
  const auto b = made(loaded);
  ASSERT_GT(a.size(), 15u) << "a human, a crate and a rope";
  ASSERT_EQ(a.size(), b.size());
  // The scene ran on for 1.4 s between the save and the load, so places match loosely here;
  // the round-trip test checks them exactly.
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first);
    EXPECT_NEAR(a[i].second.first, b[i].second.first, 0.1) << a[i].first;
    EXPECT_NEAR(a[i].second.second, b[i].second.second, 0.1) << a[i].first;
  }
  EXPECT_EQ(page(loaded)["message"], "Loaded slot 1");
}

TEST_F(SavesReplay, LeavingByExitAndComingBackShowsTheScene) {
  play("continue");
  const json left = dump("continue_left.json");
  const json back = dump("continue.json");
  EXPECT_EQ(back["scene"], 1);
  const auto a = made(left);
  const auto b = made(back);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first);
    EXPECT_NEAR(a[i].second.first, b[i].second.first, 0.01) << a[i].first;
    EXPECT_NEAR(a[i].second.second, b[i].second.second, 0.01) << a[i].first;
  }
}

}  // namespace
