// The committed replays drive the headless game on a SQLite store in a temporary data
// directory, as `--data-dir` does; the state dumps show what the player did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/ads/local_ads.h"
#include "engine/app/host.h"
#include "engine/app/json.h"
#include "engine/app/replay.h"
#include "engine/store/sqlite_store.h"
#include "engine/testing/harness.h"

namespace fs = std::filesystem;

namespace {

class Replays : public ::testing::Test {
 public:
  fs::path dir = fs::temp_directory_path() / ("ragyard_replays_" + std::to_string(::getpid()));

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// One run of the game in `scene` with the replay; dumps land in the temporary directory.
  void play(const std::string& replay, int scene) {
    std::vector<engine::ReplayEvent> events;
    std::string error;
    ASSERT_TRUE(engine::load_replay(fs::path(RAGYARD_SOURCE_DIR) / "content/replays" / replay,
                                    events, error))
        << error;
    for (auto& e : events)
      if (e.kind == engine::ReplayEvent::Kind::Dump) e.text = (dir / e.text).string();
    engine::testing::Harness h;
    auto store = engine::SqliteStore::open(dir / "data" / engine::SqliteStore::kFileName, &error);
    ASSERT_TRUE(store) << error;
    h.runtime().set_store(std::move(store));
    h.runtime().set_ads(std::make_unique<engine::LocalAds>(h.runtime()));
    content::register_game_sounds();
    content::register_scenes(h.runtime());
    h.runtime().load_scene(scene);
    engine::Options opt;
    opt.headless = true;
    engine::Host host(h.runtime(), opt, std::move(events), {});
    EXPECT_EQ(host.run(), 0);
  }

  engine::json::Value dump(const std::string& name) {
    std::ifstream in(dir / name);
    std::stringstream text;
    text << in.rdbuf();
    engine::json::Value doc;
    std::string error;
    EXPECT_TRUE(engine::json::parse(text.str(), doc, &error)) << name << ": " << error;
    return doc;
  }

  static int stored(const engine::json::Value& doc, const std::string& key) {
    const engine::json::Value* store = doc.find("store");
    const engine::json::Value* v = store ? store->find(key) : nullptr;
    return v ? static_cast<int>(v->number) : -1;
  }

  /// Active flag of the object at `path`: 1, 0, or -1 when absent.
  static int active(const engine::json::Value& doc, const std::string& path) {
    const engine::json::Value* objects = doc.find("objects");
    if (!objects) return -1;
    for (const auto& o : objects->array)
      if (const auto* p = o.find("path"); p && p->string == path) return o.find("active")->boolean;
    return -1;
  }

  static int count_named(const engine::json::Value& doc, const std::string& name) {
    int n = 0;
    if (const engine::json::Value* objects = doc.find("objects"))
      for (const auto& o : objects->array)
        if (const auto* p = o.find("name"); p && p->string == name) ++n;
    return n;
  }
};

TEST_F(Replays, StartMenuThroughTheMapChoiceIntoTheFirstMap) {
  play("start_menu.replay", 0);
  engine::json::Value maps = dump("start_menu_maps.json");
  EXPECT_EQ(maps.find("scene")->number, 0);
  EXPECT_EQ(active(maps, "Canvas/Main_Screen"), 0);
  EXPECT_EQ(active(maps, "Canvas/ChooseMap"), 1);

  engine::json::Value map = dump("start_menu.json");
  EXPECT_EQ(map.find("scene")->number, 1);
  // The progress object and the video wrapper came along; the map's copies removed themselves.
  EXPECT_EQ(count_named(map, "game_counter"), 1);
  EXPECT_EQ(count_named(map, "Ads_Controller"), 1);
  EXPECT_EQ(stored(map, "Ci888"), 1);
}

TEST_F(Replays, BuyALivingWithVideoCoinsThenFindItOwnedInTheNextRun) {
  play("buy_living.replay", 1);
  engine::json::Value bought = dump("buy_living.json");
  EXPECT_EQ(stored(bought, "frfFE77V"), 1);
  EXPECT_EQ(stored(bought, "Ci888"), 1 + 5 + 5 - 10);
  EXPECT_EQ(stored(bought, "fzeNfeZENN"), -1);
  EXPECT_EQ(active(bought, "Canvas/Shop_Page/Card_0/buy_Btn"), 0);

  play("open_shop.replay", 1);
  engine::json::Value next = dump("open_shop.json");
  EXPECT_EQ(active(next, "Canvas/Shop_Page"), 1);
  EXPECT_EQ(active(next, "Canvas/Shop_Page/Card_0/buy_Btn"), 0);
  EXPECT_EQ(active(next, "Canvas/Shop_Page/Card_1/buy_Btn"), 1);
  // The side bar's card of the bought living is open, the other still locked.
  EXPECT_EQ(active(next, "Canvas/MenuSide/items_Scroll/Page_Livings/Heavy/Locked_img"), 0);
  EXPECT_EQ(active(next, "Canvas/MenuSide/items_Scroll/Page_Livings/Small/Locked_img"), 1);
  EXPECT_EQ(stored(next, "Ci888"), 1);
}

}  // namespace
