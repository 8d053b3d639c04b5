// Falls in the pit and shaft maps, played headless from their replays and checked through
// the state dumps they write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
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

class MapReplay : public testing_support::ReplayFixture {
 protected:
  // The one body in the dump: its path and whether it is dead.
  static std::string body(const json& d, bool* dead) {
    for (const json& o : d["objects"])
      if (o.contains("fields") && o["fields"].is_object() &&
          o["fields"].contains("Body_Controller")) {
        *dead = o["fields"]["Body_Controller"]["is_dead"];
        return o["path"];
      }
    return {};
  }
  static std::vector<const json*> splats(const json& d) {
    std::vector<const json*> out;
    for (const json& o : d["objects"])
      if (o.value("path", "").rfind("Splat_Parents/", 0) == 0) out.push_back(&o);
    return out;
  }
  static double y_of(const json& d, const std::string& path) {
    const json* o = object(d, path);
    EXPECT_NE(o, nullptr) << path;
    return o ? (*o)["y"].get<double>() : 0.0;
  }
};

TEST_F(MapReplay, AHumanDroppedOverThePitLandsOnItsFloor) {
  play("pit_fall", 2);
  bool dead = false;
  json d = dump("pit_fall.json");
  const std::string path = body(d, &dead);
  ASSERT_FALSE(path.empty());
  // Resting on the pit's floor at -22.5, between its walls at 5.7 and 39.4, well below the
  // plateaus at -4.
  const json* chest = object(d, path + "/chest");
  ASSERT_NE(chest, nullptr);
  EXPECT_GT((*chest)["x"].get<double>(), 5.7);
  EXPECT_LT((*chest)["x"].get<double>(), 39.4);
  EXPECT_GT(y_of(d, path + "/chest"), -22.5);
  EXPECT_LT(y_of(d, path + "/chest"), -19.0);
  // A drop of some eighteen units hits hard: the blood lies on the pit's floor.
  auto s = splats(d);
  ASSERT_FALSE(s.empty());
  for (const json* o : s) {
    EXPECT_NEAR((*o)["y"].get<double>(), -22.476, 1e-3);
    EXPECT_GT((*o)["x"].get<double>(), 5.7);
    EXPECT_LT((*o)["x"].get<double>(), 39.4);
  }
}

TEST_F(MapReplay, AHumanPushedIntoTheShaftFallsToItsFloorAndDies) {
  play("shaft_fall", 3);
  bool dead = false;
  json held = dump("shaft_fall_held.json");
  ASSERT_FALSE(body(held, &dead).empty());
  EXPECT_GT(y_of(held, body(held, &dead) + "/chest"), -4.0) << "held above the field";

  json d = dump("shaft_fall.json");
  const std::string path = body(d, &dead);
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(dead);
  for (const char* part : {"/chest", "/head", "/lower_torso"})
    EXPECT_LT(y_of(d, path + part), -150.0) << part;
  EXPECT_GT(y_of(d, path + "/chest"), -163.0);
  // Blood where it caught the rim (the field's edge at x 46, y -4) and on the shaft's floor.
  int on_floor = 0;
  for (const json* o : splats(d)) {
    const double x = (*o)["x"].get<double>(), y = (*o)["y"].get<double>();
    if (std::abs(y + 163.0) < 1e-3) {
      ++on_floor;
    } else {
      EXPECT_LT(std::hypot(x - 46.0, y + 4.0), 1.0) << x << ", " << y;
    }
  }
  EXPECT_GT(on_floor, 0);
}

}  // namespace
