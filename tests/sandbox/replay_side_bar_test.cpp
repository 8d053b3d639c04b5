// The side bar replays drive the headless game in scene 1 and are checked through the state
// dumps they write: a living dragged in stands, return takes drops back newest first, and a
// drag let go over the side bar adds nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "common/replay_fixture.h"
#include "content/scenes.h"
#include "engine/app/host.h"
#include "engine/app/replay.h"
#include "engine/testing/harness.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class SideBarReplay : public testing_support::ReplayFixture {
 protected:
  /// Objects carrying a component's dump fields.
  static std::vector<const json*> with_fields(const json& d, const std::string& component) {
    std::vector<const json*> out;
    for (const json& o : d["objects"])
      if (o.contains("fields") && o["fields"].is_object() && o["fields"].contains(component))
        out.push_back(&o);
    return out;
  }
  static json fields(const json& d, const std::string& path, const std::string& component) {
    const json* o = object(d, path);
    return o ? (*o)["fields"][component] : json();
  }
  // Props whose path starts with `prefix`; the pieces waiting inside a breakable prop are not
  // counted.
  static int props_below(const json& d, const std::string& prefix) {
    int n = 0;
    for (const json& o : d["objects"]) {
      const std::string p = o.value("path", "");
      if (p.rfind(prefix, 0) == 0 && p.find('/', prefix.size()) == std::string::npos) ++n;
    }
    return n;
  }
};

TEST_F(SideBarReplay, ASpawnedHumanStandsOnTheFloor) {
  play("spawn_ragdoll");
  // While held it is not registered yet.
  json held = dump("spawn_ragdoll_held.json");
  EXPECT_EQ(with_fields(held, "Body_Controller").size(), 1u);
  EXPECT_EQ(fields(held, "livings_controller", "livings_controller")["Livings"], 0);

  json d = dump("spawn_ragdoll.json");
  auto bodies = with_fields(d, "Body_Controller");
  ASSERT_EQ(bodies.size(), 1u);
  // The path is read from the dump, so the child lookups below work whatever name the spawned body
  // was given.
  const std::string path = (*bodies[0])["path"];
  EXPECT_EQ((*bodies[0])["fields"]["Body_Controller"]["is_dead"], false);
  EXPECT_EQ(fields(d, "livings_controller", "livings_controller")["Livings"], 1);
  EXPECT_EQ(fields(d, "Controllers/SideMenu_Controller", "SideMenu_Controller")["L_Q_count"], 1);
  // Standing: the head well above the hips, the hips above the floor at -4, and the
  // segments still balancing.
  const json* head = object(d, path + "/head");
  const json* hips = object(d, path + "/lower_torso");
  ASSERT_TRUE(head && hips);
  // With the hips above -3.4, at least 0.6 over the floor, the head has to be above -2.7. A body
  // lying flat has both at nearly the same height and fails here.
  EXPECT_GT((*head)["y"].get<double>(), (*hips)["y"].get<double>() + 0.7);
  EXPECT_GT((*hips)["y"].get<double>(), -3.4);
  const json& comps = (*head)["components"];
  EXPECT_NE(std::find(comps.begin(), comps.end(), "Balance"), comps.end());
}

TEST_F(SideBarReplay, ReturnTakesBackTheCrateThenTheHuman) {
  play("spawn_and_return");
  const std::string menu = "Controllers/SideMenu_Controller";
  json dropped = dump("spawn_and_return_dropped.json");
  EXPECT_EQ(with_fields(dropped, "Body_Controller").size(), 1u);
  EXPECT_EQ(props_below(dropped, "Props/crate"), 1);
  // One queue counts both drops, the human and the crate, while the props count below sees the
  // crate alone.
  EXPECT_EQ(fields(dropped, menu, "SideMenu_Controller")["game_Queue_Data"], 2);
  EXPECT_EQ(fields(dropped, "Props", "props_controller")["props"], 1);

  // This middle dump is what proves the order: the last one is empty whichever drop was taken back
  // first.
  json once = dump("spawn_and_return_once.json");
  EXPECT_EQ(with_fields(once, "Body_Controller").size(), 1u) << "the human stays";
  EXPECT_EQ(props_below(once, "Props/crate"), 0) << "the newest drop goes first";

  json d = dump("spawn_and_return.json");
  EXPECT_TRUE(with_fields(d, "Body_Controller").empty());
  EXPECT_EQ(props_below(d, "Props/crate"), 0);
  EXPECT_EQ(fields(d, "livings_controller", "livings_controller")["Livings"], 0);
  EXPECT_EQ(fields(d, "Props", "props_controller")["props"], 0);
  // The counters have to return to 0 along with the objects; a return that only destroyed them
  // would leave stale entries here.
  const json m = fields(d, menu, "SideMenu_Controller");
  EXPECT_EQ(m["game_Queue_Data"], 0);
  EXPECT_EQ(m["L_Q_count"], 0);
  EXPECT_EQ(m["E_Q_count"], 0);
}

TEST_F(SideBarReplay, ALivingLetGoOverTheSideBarIsNotAdded) {
  play("cancel_drop");
  json held = dump("cancel_drop_held.json");
  EXPECT_EQ(with_fields(held, "Body_Controller").size(), 1u) << "the drag did spawn one";
  // Confirms that the pointer really was over the side bar during the drag, so the zeros below
  // come from the cancelled drop and not from a drag that ended elsewhere.
  EXPECT_EQ(fields(held, "Controllers/SideMenu_Controller", "SideMenu_Controller")["MouseIn_"],
            true);

  json d = dump("cancel_drop.json");
  EXPECT_TRUE(with_fields(d, "Body_Controller").empty());
  EXPECT_EQ(fields(d, "livings_controller", "livings_controller")["Livings"], 0);
  const json m = fields(d, "Controllers/SideMenu_Controller", "SideMenu_Controller");
  EXPECT_EQ(m["game_Queue_Data"], 0);
  EXPECT_EQ(m["L_Q_count"], 0);
}

}  // namespace
