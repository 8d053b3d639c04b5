// The committed breakable and clothing replays drive the headless game in scene 1 through the
// side bar; their state dumps show a helmet stopping a shot and a bottle shattering.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "common/replay_fixture.h"

using nlohmann::json;

namespace {

// Plays recorded input and then checks the JSON state dumps of the run, taken midway or at its
// end. The helpers find an object by its path and turn a missing one into a null value or false,
// so tests need not handle null pointers for it. The two head-shot tests belong together: the same
// shot with and without the helmet shows that the helmet makes the difference.
class BreakablesReplay : public testing_support::ReplayFixture {
 protected:
  static json fields_of(const json& d, const std::string& path, const std::string& component) {
    const json* o = object(d, path);
    if (!o || !o->contains("fields") || !(*o)["fields"].contains(component)) return json();
    return (*o)["fields"][component];
  }
  // Null when the human is not in the dump, so tests assert is_object() before they read a field;
  // a null field would make get<bool>() throw.
  static json body(const json& d) {
    return fields_of(d, "livings_controller/Human", "Body_Controller");
  }
  static bool has_component(const json& d, const std::string& path, const std::string& c) {
    const json* o = object(d, path);
    if (!o) return false;
    // An object that is found must have this list: a const lookup neither adds nor reports a
    // missing key.
    const json& comps = (*o)["components"];
    return std::find(comps.begin(), comps.end(), c) != comps.end();
  }
};

TEST_F(BreakablesReplay, AHelmetDroppedOnAHeadIsWornAndStopsAPistolShot) {
  play("helmet_shot");
  const json worn = dump("helmet_shot_worn.json");
  ASSERT_TRUE(body(worn).is_object());
  EXPECT_EQ(body(worn)["Hat_"], "helmet");
  EXPECT_EQ(object(worn, "Props/helmet"), nullptr) << "the prop left once worn";
  EXPECT_NE(object(worn, "livings_controller/Human/head/helmet"), nullptr);
  EXPECT_TRUE(fields_of(worn, "livings_controller/Human/head", "JointBehaviour")["wearing_a_shield"]
                  .get<bool>());
  EXPECT_NE(object(worn, "Props/Pistol"), nullptr);

  const json d = dump("helmet_shot.json");
  ASSERT_TRUE(body(d).is_object());
  EXPECT_FALSE(body(d)["is_dead"].get<bool>());
  EXPECT_EQ(body(d)["Hat_"], "helmet");
  EXPECT_NE(object(d, "livings_controller/Human/head/helmet"), nullptr);
  EXPECT_TRUE(has_component(d, "livings_controller/Human/head", "Balance"))
      << "the head still stands";
}

TEST_F(BreakablesReplay, TheSameShotKillsTheHumanWithoutTheHelmet) {
  play("bare_head_shot");
  const json d = dump("bare_head_shot.json");
  ASSERT_TRUE(body(d).is_object());
  EXPECT_EQ(body(d)["Hat_"], "");
  EXPECT_TRUE(body(d)["is_dead"].get<bool>());
}

TEST_F(BreakablesReplay, ABottleThrownAtTheWallShattersIntoItsPieces) {
  play("bottle_wall");
  const json placed = dump("bottle_wall_placed.json");
  ASSERT_NE(object(placed, "Props/bottle"), nullptr);
  for (int i = 0; i < 3; ++i) {
    // Before the break the pieces are children of the bottle; afterwards the same names are looked
    // up directly under Props.
    const json* piece = object(placed, "Props/bottle/bottle_piece_" + std::to_string(i));
    ASSERT_NE(piece, nullptr) << i;
    EXPECT_FALSE((*piece)["active"].get<bool>()) << "waits inside the bottle";
  }

  const json d = dump("bottle_wall.json");
  EXPECT_EQ(object(d, "Props/bottle"), nullptr) << "no bottle is left";
  // Exactly the three pieces: a bottle still registered would make it 4.
  EXPECT_EQ(fields_of(d, "Props", "props_controller")["props"], 3);
  for (int i = 0; i < 3; ++i) {
    const std::string path = "Props/bottle_piece_" + std::to_string(i);
    const json* piece = object(d, path);
    ASSERT_NE(piece, nullptr) << path;
    EXPECT_TRUE((*piece)["active"].get<bool>());
    // A missing component comes back as null, which is not an object, so this also proves the
    // component is there.
    EXPECT_TRUE(fields_of(d, path, "Unit_Misc_controller").is_object());
    // By the left wall's face at x -4, on the floor.
    EXPECT_LT((*piece)["x"].get<double>(), -2.5) << path;
    // With the bound above, this leaves a band 1.5 units wide: a piece at x -3.2 passes, while one
    // at -2 lies too far from the wall and one at -4.1 is beyond its face.
    EXPECT_GT((*piece)["x"].get<double>(), -4.0) << path;
    EXPECT_LT((*piece)["y"].get<double>(), -3.0) << path;
  }
}

}  // namespace
