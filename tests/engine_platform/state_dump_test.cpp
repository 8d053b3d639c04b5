/*
 * Checks the JSON code first and then the state dump that is read back through it. Quoting is
 * compared byte for byte, the writer's text is parsed again, and the reader must refuse malformed
 * input. The dump tests set up a Harness, change its runtime, and look at the dump either as
 * parsed values or through the error of a failed write. A fault in the reader therefore shows up
 * in the dump tests too, so look at the JSON tests first when several fail.
 */
#include "engine/app/state_dump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/app/json.h"
#include "engine/core/log.h"
#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"

namespace {

using engine::json::Value;
using Type = engine::json::Value::Type;

// Gives the component a fixed type name, which the dump must list under its object's "components".
class Marker : public engine::Component {
 public:
  std::string type_name() const override { return "Marker"; }
};

TEST(JsonQuote, EscapesWhatJsonRequires) {
  // Strings with a NUL need their length spelled out, or construction would stop at it. Each
  // invalid byte turns into one U+FFFD (ef bf bd): a lone c3 lacks its second byte and gives one,
  // while in c0 af neither byte can start a character, which gives two.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"a\"b", "\"a\\\"b\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"line\nbreak\ttab\r", "\"line\\nbreak\\ttab\\r\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {std::string("nul\0", 4), "\"nul\\u0000\""},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},  // valid UTF-8 kept
      {"bad \xff byte", "\"bad \xef\xbf\xbd byte\""},                // invalid replaced
      {"cut \xc3", "\"cut \xef\xbf\xbd\""},
      {"over \xc0\xaf", "\"over \xef\xbf\xbd\xef\xbf\xbd\""},  // overlong '/'
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::json::quote(in), out) << in;
}

TEST(JsonWriter, RoundTripsThroughTheReader) {
  engine::json::Writer w;
  w.begin_object();
  w.key("s").value("x\"y\n");
  w.key("i").value(-42);
  w.key("f").value(0.1f);
  // JSON has no number for NaN, so the writer must put null here to keep the document readable.
  w.key("nan").value(std::nanf(""));
  w.key("b").value(true);
  w.key("empty_a").begin_array().end_array();
  w.key("empty_o").begin_object().end_object();
  w.key("list").begin_array().value(1).value("two").null().end_array();
  w.end_object();

  Value v;
  std::string error;
  ASSERT_TRUE(engine::json::parse(w.str(), v, &error)) << error << "\n" << w.str();
  EXPECT_EQ(v.find("s")->string, "x\"y\n");
  EXPECT_EQ(v.find("i")->number, -42);
  // Compared as float: the text needs enough digits to bring back the same float, not the exact
  // value in a wider type.
  EXPECT_EQ(static_cast<float>(v.find("f")->number), 0.1f);
  EXPECT_TRUE(v.find("nan")->is(Type::Null));
  EXPECT_TRUE(v.find("b")->boolean);
  EXPECT_TRUE(v.find("empty_a")->array.empty());
  EXPECT_TRUE(v.find("empty_o")->object.empty());
  ASSERT_EQ(v.find("list")->array.size(), 3u);
  EXPECT_EQ(v.find("list")->array[1].string, "two");
}

TEST(JsonReader, RejectsMalformedDocuments) {
  // Near misses of the grammar: trailing commas, a leading zero, a point without digits, text
  // after the document, single quotes, and half of a surrogate pair.
  for (const char* bad :
       {"", "{", "[1,]", "{\"a\" 1}", "{\"a\":1,}", "01", "1.", "-", "nul", "\"unterminated",
        "\"bad \\x escape\"", "[1] 2", "{'a':1}", "\"\\ud800\""}) {
    Value v;
    EXPECT_FALSE(engine::json::parse(bad, v)) << bad;
  }
  Value v;
  EXPECT_TRUE(engine::json::parse(" {\"a\": [1, -2.5e3, \"\\u00e9\\ud83d\\ude00\"]} ", v));
  // The pair d83d de00 must be joined into one code point, 0x10000 + (0x3d << 10) + 0x200 =
  // 0x1f600, which takes four bytes in UTF-8. Encoding each half by itself would give invalid
  // text.
  EXPECT_EQ(v.find("a")->array[2].string, "\xc3\xa9\xf0\x9f\x98\x80");
}

// A small scene with a kept object, a child, a camera, stored values, log lines and sounds.
TEST(StateDump, HoldsEveryFieldOfTheRunningGame) {
  engine::testing::Harness h;
  engine::Runtime& rt = h.runtime();
  rt.register_scene(4, [](engine::Scene& s) {
    // The quotes in the name test escaping in both "name" and "path"; after parsing, the child's
    // path reads crate "A"/lid.
    engine::Object& parent = s.create_object("crate \"A\"");
    parent.tag = "bomb";
    parent.set_position({2.0f, 3.0f});
    parent.set_local_scale({-1.0f, 2.0f});
    engine::Object& child = s.create_object("lid", &parent);
    child.set_local_position({1.0f, 0.0f});
    child.add_component<Marker>();
    // Only the child is switched off, so the dump must show lid inactive and its parent still
    // active.
    child.set_active(false);
  });
  rt.load_scene(4);
  h.add_camera({1.5f, -0.5f}, 7.0f);
  engine::Object& kept = rt.scene().create_object("game_counter");
  engine::dont_destroy_on_load(kept);
  rt.screen_width = 800;
  rt.screen_height = 600;
  rt.store().set("Ci888", 12);
  rt.store().set("it's \"odd\"", -1);
  engine::log_warning("something \"quoted\"\n");
  auto clip = engine::AudioClip(engine::synth::to_clip("coin", engine::synth::tone(900, 0.05f)));
  rt.audio().play(clip, 0.5f);
  rt.audio().play(clip, 1.0f);
  // Set before the frames run, so all six are slowed: the frame count reaches 6 while game time
  // reaches only 6 * 0.3 / 60 = 0.03 s.
  rt.time().set_time_scale(0.3f);
  h.frame(6);

  Value v;
  std::string error;
  const std::string text = engine::state_dump_json(rt);
  ASSERT_TRUE(engine::json::parse(text, v, &error)) << error << "\n" << text;
  ASSERT_TRUE(v.is(Type::Object));
  EXPECT_EQ(v.find("scene")->number, 4);
  EXPECT_EQ(v.find("frame")->number, 6);
  EXPECT_NEAR(v.find("time")->number, 6 * 0.3 / 60.0, 1e-5);
  EXPECT_NEAR(v.find("time_scale")->number, 0.3, 1e-6);

  const Value* objects = v.find("objects");
  ASSERT_TRUE(objects && objects->is(Type::Array));
  // Looks up by full path, as a name alone need not be unique. The result points into v and is
  // valid only while v stays unchanged.
  auto find_obj = [&](const std::string& path) -> const Value* {
    for (const Value& o : objects->array)
      if (o.find("path") && o.find("path")->string == path) return &o;
    return nullptr;
  };
  const Value* lid = find_obj("crate \"A\"/lid");
  ASSERT_NE(lid, nullptr) << text;
  EXPECT_EQ(lid->find("name")->string, "lid");
  EXPECT_EQ(lid->find("tag")->string, "Untagged");
  EXPECT_FALSE(lid->find("active")->boolean);
  // World placement: the parent's mirror and scale carry to the child.
  EXPECT_NEAR(lid->find("x")->number, 1.0, 1e-5);
  // With the parent at (2, 3) and scaled by (-1, 2), the local offset (1, 0) lands at x = 2 - 1 =
  // 1 and y = 3 + 0 = 3. The child's own scale of 1 takes on the parent's factors.
  EXPECT_NEAR(lid->find("y")->number, 3.0, 1e-5);
  EXPECT_NEAR(lid->find("sx")->number, -1.0, 1e-5);
  EXPECT_NEAR(lid->find("sy")->number, 2.0, 1e-5);
  EXPECT_TRUE(lid->find("rot")->is(Type::Number));
  ASSERT_EQ(lid->find("components")->array.size(), 1u);
  EXPECT_EQ(lid->find("components")->array[0].string, "Marker");
  const Value* crate = find_obj("crate \"A\"");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->find("tag")->string, "bomb");
  EXPECT_TRUE(crate->find("active")->boolean);
  EXPECT_NE(find_obj("game_counter"), nullptr) << "kept objects are dumped too";
  const Value* cam_obj = find_obj("Main Camera");
  ASSERT_NE(cam_obj, nullptr);
  EXPECT_EQ(cam_obj->find("components")->array.size(), 1u);

  const Value* cam = v.find("camera");
  ASSERT_TRUE(cam && cam->is(Type::Object));
  EXPECT_NEAR(cam->find("x")->number, 1.5, 1e-6);
  EXPECT_NEAR(cam->find("y")->number, -0.5, 1e-6);
  EXPECT_NEAR(cam->find("size")->number, 7.0, 1e-6);
  EXPECT_EQ(v.find("screen")->find("w")->number, 800);
  EXPECT_EQ(v.find("screen")->find("h")->number, 600);

  const Value* store = v.find("store");
  ASSERT_TRUE(store && store->is(Type::Object));
  // The exact count shows that the dump holds the two keys set above and nothing else.
  EXPECT_EQ(store->object.size(), 2u);
  EXPECT_EQ(store->find("Ci888")->number, 12);
  EXPECT_EQ(store->find("it's \"odd\"")->number, -1);

  const Value* log = v.find("log");
  ASSERT_TRUE(log && log->is(Type::Array));
  bool found = false;
  // The log may hold other lines too, so the entry is searched for. Its final newline must survive
  // as part of the text.
  for (const Value& l : log->array)
    if (l.find("text")->string == "something \"quoted\"\n") {
      found = true;
      EXPECT_EQ(l.find("level")->string, "warning");
    }
  EXPECT_TRUE(found);

  const Value* sounds = v.find("sounds");
  ASSERT_TRUE(sounds && sounds->is(Type::Array));
  // Playing one clip twice gives two entries in the order of the calls; the volumes tell them
  // apart.
  ASSERT_EQ(sounds->array.size(), 2u);
  EXPECT_EQ(sounds->array[0].find("clip")->string, "coin");
  EXPECT_NEAR(sounds->array[0].find("volume")->number, 0.5, 1e-6);
  EXPECT_NEAR(sounds->array[1].find("volume")->number, 1.0, 1e-6);
}

TEST(StateDump, KeepsOnlyTheLast200LogLines) {
  engine::testing::Harness h;
  for (int i = 0; i < 250; ++i) engine::log_info("line ", i);
  Value v;
  ASSERT_TRUE(engine::json::parse(engine::state_dump_json(h.runtime()), v));
  const auto& log = v.find("log")->array;
  ASSERT_EQ(log.size(), 200u);
  EXPECT_EQ(log.front().find("text")->string, "line 50");
  EXPECT_EQ(log.back().find("text")->string, "line 249");
  // The key must be present with a null value; leaving it out would make find give no value to
  // look at.
  EXPECT_TRUE(v.find("camera")->is(Type::Null));  // no camera in this scene
}

TEST(StateDump, WriteFailsClearlyOnABadPath) {
  engine::testing::Harness h;
  std::string error;
  // The directory does not exist. The call must return false and name the path in its message, so
  // that a user can see which argument was wrong.
  EXPECT_FALSE(engine::write_state_dump(h.runtime(), "/nonexistent/dir/s.json", &error));
  EXPECT_NE(error.find("/nonexistent/dir/s.json"), std::string::npos);
}

}  // namespace
