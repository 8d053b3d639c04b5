// The committed replays drive the headless game on a SQLite store in a temporary data
// directory, as `--data-dir` does; the state dumps show what the player did.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/app/host.h"
#include "engine/app/local_ads.h"
#include "engine/app/replay.h"
#include "engine/store/sqlite_store.h"
#include "engine/testing/harness.h"
#include "tests/common/replay_fixture.h"

namespace {

class Replays : public testing_support::ReplayFixture {
 public:
  // The progress lives in a SQLite store in the temporary directory, as with `--data-dir`,
  // and the sponsored break is the local stand-in.
  void prepare(engine::Runtime& rt) override {
    std::string error;
    auto store = engine::SqliteStore::open(dir / "data" / engine::SqliteStore::kFileName, &error);
    ASSERT_TRUE(store) << error;
    rt.set_store(std::move(store));
    rt.set_ads(std::make_unique<engine::LocalAds>(rt));
    content::register_game_sounds();
  }

  // Gives -1 for a key that was never written, so a test can tell it from a stored 0.
  static int stored(const nlohmann::json& doc, const std::string& key) {
    if (!doc.contains("store") || !doc["store"].contains(key)) return -1;
    return doc["store"][key].get<int>();
  }

  /// Active flag of the object at `path`: 1, 0, or -1 when absent.
  static int active(const nlohmann::json& doc, const std::string& path) {
    const nlohmann::json* o = object(doc, path);
    return o ? (o->value("active", false) ? 1 : 0) : -1;
  }

  /// A component's field in the object's dump entry, or null.
  static nlohmann::json field(const nlohmann::json& doc, const std::string& path,
                              const std::string& type, const std::string& name) {
    const nlohmann::json* o = object(doc, path);
    if (!o || !o->contains("fields") || !(*o)["fields"].contains(type)) return nullptr;
    const nlohmann::json& f = (*o)["fields"][type];
    return f.contains(name) ? f[name] : nlohmann::json();
  }

  static int count_named(const nlohmann::json& doc, const std::string& name) {
    int n = 0;
    if (doc.contains("objects"))
      for (const auto& o : doc["objects"])
        if (o.value("name", "") == name) ++n;
    return n;
  }
};

TEST_F(Replays, StartMenuThroughTheMapChoiceIntoTheFirstMap) {
  play("start_menu", 0);
  nlohmann::json maps = dump("start_menu_maps.json");
  EXPECT_EQ(maps["scene"], 0);
  EXPECT_EQ(active(maps, "Canvas/Main_Screen"), 0);
  EXPECT_EQ(active(maps, "Canvas/ChooseMap"), 1);

  nlohmann::json map = dump("start_menu.json");
  EXPECT_EQ(map["scene"], 1);
  // The progress object and the video wrapper came along; the map's copies removed themselves.
  EXPECT_EQ(count_named(map, "game_counter"), 1);
  EXPECT_EQ(count_named(map, "Ads_Controller"), 1);
  EXPECT_EQ(stored(map, "Ci888"), 1);
  EXPECT_EQ(field(map, "game_counter", "game_counter", "data_inited"), true);
}

TEST_F(Replays, BuyALivingWithVideoCoinsThenFindItOwnedInTheNextRun) {
  play("buy_living", 1);
  nlohmann::json bought = dump("buy_living.json");
  EXPECT_EQ(stored(bought, "frfFE77V"), 1);
  EXPECT_EQ(stored(bought, "Ci888"), 1 + 5 + 5 - 10);
  EXPECT_EQ(stored(bought, "fzeNfeZENN"), -1);
  EXPECT_EQ(active(bought, "Canvas/Shop_Page/Card_0/buy_Btn"), 0);
  EXPECT_EQ(field(bought, "game_counter", "game_counter", "game_coins"), 1);
  EXPECT_EQ(field(bought, "Canvas/Shop_Page/Card_0", "item_buy_card", "price"), 10);

  play("open_shop", 1);
  nlohmann::json next = dump("open_shop.json");
  EXPECT_EQ(active(next, "Canvas/Shop_Page"), 1);
  EXPECT_EQ(active(next, "Canvas/Shop_Page/Card_0/buy_Btn"), 0);
  EXPECT_EQ(active(next, "Canvas/Shop_Page/Card_1/buy_Btn"), 1);
  // The side bar's card of the bought living is open, the other still locked.
  EXPECT_EQ(active(next, "Canvas/MenuSide/items_Scroll/Page_Livings/Heavy/Locked_img"), 0);
  EXPECT_EQ(active(next, "Canvas/MenuSide/items_Scroll/Page_Livings/Small/Locked_img"), 1);
  EXPECT_EQ(stored(next, "Ci888"), 1);
  EXPECT_EQ(field(next, "Canvas/Shop_Page", "shop_page_controller", "data_setted"), true);
}

}  // namespace
