// Loading never trusts a file or a slot: damage, a newer format, values out of range and a
// file too large are refused with a message, and the slot and the scene stay as they were.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "saves/scene_capture.h"
#include "saves/scene_file.h"
#include "saves_fixture.h"

using nlohmann::json;

namespace {

// Spoils a good saved scene in one way at a time and checks that it is turned down with a message.
// good() drops a crate and a human, captures the scene and returns it as JSON; both stay in the
// scene, so a test can count them later to see that a refused load changed nothing. The tests move
// outward: read_scene_file judges the text alone, load_slot also needs the map to have each kind,
// read_slot reports a state, and import_file turns down a huge file.
class Refusals : public SavesScene {
 protected:
  // A good file with one crate and one human, as JSON to spoil.
  json good() {
    drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {9.0f, -3.5f});
    drop_living(0, {5.0f, -2.7f});
    h.frame();
    saves::SceneFile s;
    EXPECT_TRUE(saves::capture_scene(s));
    return json::parse(saves::write_scene_file(s));
  }
};

TEST_F(Refusals, SpoiledFilesAreRefusedWithAMessage) {
  const json base = good();
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"newer format", [](json& j) { j["format"] = saves::kSceneFormat + 1; }, "newer version"},
      {"no format", [](json& j) { j.erase("format"); }, "format version"},
      {"map out of range", [](json& j) { j["map"] = 7; }, "scene.map is out of range"},
      {"unknown prop list", [](json& j) { j["props"][0]["list"] = "Rockets"; },
       "not a kind of prop"},
      {"negative index", [](json& j) { j["props"][0]["index"] = -1; }, "index is out of range"},
      {"huge coordinate", [](json& j) { j["props"][0]["pose"]["x"] = 1e30; }, "x is out of range"},
      {"text for a number", [](json& j) { j["livings"][0]["segments"][0]["pose"]["y"] = "up"; },
       "is not a number"},
      {"too many segments",
       [](json& j) {
         // Runs while the size is at most kMaxSegments, so it stops at kMaxSegments + 1, the
         // smallest count that must be refused. The copies are valid segments, which leaves the
         // count as the only fault.
         auto& segs = j["livings"][0]["segments"];
         while (segs.size() <= saves::kMaxSegments) segs.push_back(segs[0]);
       },
       "too many entries"},
      {"rope to a missing prop",
       [](json& j) {
         // The good file has one prop, so 0 is the only index a rope may name and 5 points past
         // the end.
         j["ropes"] = json::array(
             {{{"type", 0}, {"prop", 5}, {"x0", 0}, {"y0", 0}, {"x1", 1}, {"y1", 1}, {"rot", 0}}});
       },
       "prop is out of range"},
      {"rope to a missing segment",
       [](json& j) {
         // Prop 0 and living 0 both exist, so the refusal can only come from the segment.
         j["ropes"] = json::array({{{"type", 0},
                                    {"prop", 0},
                                    {"living", 0},
                                    {"segment", 30},
                                    {"x0", 0},
                                    {"y0", 0},
                                    {"x1", 1},
                                    {"y1", 1},
                                    {"rot", 0}}});
       },
       "segment is out of range"},
      {"drop of an unknown kind",
       [](json& j) {
         j["drops"] = {0, 7};
       },
       "unknown kind"},
      {"clothes on a missing segment",
       [](json& j) {
         j["livings"][0]["clothes"] = json::array({{{"index", 0}, {"segment", 99}}});
       },
       "segment is out of range"},
      {"splat far away",
       [](json& j) {
         // The expected message gives the path with its index, so that a bad entry in a long list
         // can be found.
         j["splats"] = json::array({{{"x", 1e9}, {"y", 0}, {"rot", 0}, {"scale", 1}}});
       },
       "splats[0].x is out of range"},
      {"too many splats",
       [](json& j) {
         j["splats"] = json::array();
         // Counting from 0 up to and including kMaxSplats makes kMaxSplats + 1 entries, one too
         // many.
         for (std::size_t i = 0; i <= saves::kMaxSplats; ++i)
           j["splats"].push_back({{"x", 0}, {"y", 0}, {"rot", 0}, {"scale", 1}});
       },
       "too many entries"},
      {"clothes not a list", [](json& j) { j["livings"][0]["clothes"] = 3; }, "is not a list"},
      {"speed out of range", [](json& j) { j["time_scale"] = 40; }, "time_scale is out of range"},
      {"bad picture", [](json& j) { j["thumbnail_png"] = "@@@"; }, "not a picture"},
  };
  for (const Case& c : cases) {
    // Each case spoils a fresh copy; otherwise the faults would pile up and an earlier one could
    // answer for a later one.
    json j = base;
    c.spoil(j);
    saves::SceneFile out;
    std::string error;
    EXPECT_FALSE(saves::read_scene_file(j.dump(), out, error)) << c.what;
    // A refusal for the wrong reason would pass the check above, so part of the message is
    // compared as well.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  saves::SceneFile out;
  std::string error;
  // The unspoiled file must load, or the refusals above would prove nothing about the spoiled
  // fields.
  EXPECT_TRUE(saves::read_scene_file(base.dump(), out, error)) << error;
  // A file written before clothes and splats were saved still loads, without them.
  json older = base;
  older.erase("splats");
  for (json& l : older["livings"]) l.erase("clothes");
  ASSERT_TRUE(saves::read_scene_file(older.dump(), out, error)) << error;
  ASSERT_FALSE(out.livings.empty());
  EXPECT_TRUE(out.livings[0].clothes.empty());
  // In turn: no text, JSON cut short, a list where an object belongs, an object with a format and
  // nothing else, and bytes that cannot occur in UTF-8.
  for (const char* text : {"", "{", "[1,2]", "{\"format\":1}", "\xff\xfe"}) {
    EXPECT_FALSE(saves::read_scene_file(text, out, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(Refusals, AKindTheMapLacksLeavesTheSceneAsItWas) {
  json j = good();
  j["livings"][0]["index"] = 40;
  saves::SceneFile s;
  std::string error;
  // The reader has no objection to 40, as it does not compare the index with the map's kinds; the
  // lack shows only when load_slot needs that kind.
  ASSERT_TRUE(saves::read_scene_file(j.dump(), s, error)) << error;
  ASSERT_TRUE(engine::store().scenes().put(3, j.dump()));
  EXPECT_FALSE(saves::load_slot(3, error));
  EXPECT_NE(error.find("living kind 40"), std::string::npos) << error;
  h.frame();
  // These are the crate and the human from good(). A load that cleared the scene first and looked
  // for the kind afterwards would leave 0 here, and the frame above gives such a removal time to
  // show.
  EXPECT_EQ(side->propsController->props.size(), 1u);
  EXPECT_EQ(side->livingsController->Livings.size(), 1u);
}

TEST_F(Refusals, DamagedSlotIsShownKeptAndNeverLoaded) {
  const json j = good();
  std::string text = j.dump();
  // Half of the text has lost its closing brackets, so it cannot be parsed. Slot 5 gets the other
  // sort of damage: sound JSON with a format one too high.
  text.resize(text.size() / 2);
  ASSERT_TRUE(engine::store().scenes().put(4, text));
  json newer = j;
  newer["format"] = saves::kSceneFormat + 1;
  ASSERT_TRUE(engine::store().scenes().put(5, newer.dump()));
  for (int slot : {4, 5}) {
    EXPECT_EQ(saves::read_slot(slot).state, saves::SlotState::Damaged) << slot;
    std::string error;
    EXPECT_FALSE(saves::load_slot(slot, error)) << slot;
    EXPECT_FALSE(error.empty());
  }
  h.frame();
  EXPECT_EQ(side->propsController->props.size(), 1u);
  // The slot must keep its text byte for byte; a refused load may neither erase nor rewrite it.
  EXPECT_EQ(*engine::store().scenes().get(4), text);
  const json d = dump();
  // Without this flag the test would pass even if no object in the dump had the page's fields, as
  // the checks in the loop would not run.
  bool listed = false;
  for (const json& o : d["objects"])
    if (o.contains("fields") && o["fields"].contains("scenes_page_controller")) {
      EXPECT_EQ(o["fields"]["scenes_page_controller"]["slot_4"], "damaged");
      EXPECT_EQ(o["fields"]["scenes_page_controller"]["slot_5"], "damaged");
      listed = true;
    }
  EXPECT_TRUE(listed);
}

TEST_F(Refusals, FileOfAHundredMegabytesIsNotRead) {
  // The process id keeps test runs at the same time from sharing one file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("ragyard_big_scene_" + std::to_string(::getpid()) + ".json");
  {
    std::ofstream out(file, std::ios::binary);
    // Moves to the last byte and writes just that one: 100 << 20 is 104857600, so a byte at offset
    // 104857599 gives the file its full size without writing the rest.
    out.seekp((100 << 20) - 1);
    out.put('}');
  }
  std::string error;
  EXPECT_FALSE(saves::import_file(file, 1, error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  // The refusal must come before anything is put into the slot.
  EXPECT_EQ(saves::read_slot(1).state, saves::SlotState::Empty);
  std::filesystem::remove(file);
}

}  // namespace
