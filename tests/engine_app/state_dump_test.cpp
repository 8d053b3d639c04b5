/*
 * Sets up small games in a test harness, writes their state as JSON text and parses that text
 * again to check the values. Objects, screen size, stored values, log lines and sounds are put in
 * place first, and frames are run where time or layout matters. Objects are then looked up by
 * their path, the chain of names from the root joined with slashes. Parsing the text back also
 * proves that quotes and invalid bytes in names do not break the JSON.
 */
#include "engine/app/state_dump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"

namespace {

using Value = nlohmann::json;

// A component without fields of its own, so its type name in the component list is all it adds to
// the dump.
class Marker : public engine::Component {
 public:
  std::string type_name() const override { return "Marker"; }
};

// A component that reports one field each of type bool, int, float and text, to test how each kind
// is written.
class Flagged : public engine::Component {
 public:
  bool is_Freezed = true;
  int health = 42;
  float speed = 0.1f;
  std::string type_name() const override { return "Flagged"; }
  // The names given here become the keys in the dump, grouped under the component's type name.
  void dump_fields(engine::DumpFields& out) const override {
    out.field("is_Freezed", is_Freezed);
    out.field("health", health);
    out.field("speed", speed);
    out.field("state", "idle");
  }
};

// Finds a dumped object by its full path, or gives null. The result points into the dump, so the
// dump must outlive it.
const Value* find_path(const Value& dump, const std::string& path) {
  for (const Value& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

// A small scene with a kept object, a child, a camera, stored values, log lines and sounds.
TEST(StateDump, HoldsEveryFieldOfTheRunningGame) {
  engine::testing::Harness h;
  engine::Runtime& rt = h.runtime();
  // The function only describes the scene; its objects come into being when load_scene(4) runs it.
  rt.register_scene(4, [](engine::Scene& s) {
    engine::Object& parent = s.create_object("crate \"A\"");
    parent.tag = "bomb";
    parent.set_position({2.0f, 3.0f});
    parent.set_local_scale({-1.0f, 2.0f});
    engine::Object& child = s.create_object("lid", &parent);
    child.set_local_position({1.0f, 0.0f});
    child.add_component<Marker>();
    // Hidden objects belong in the dump as well, marked as not active.
    child.set_active(false);
  });
  rt.load_scene(4);
  h.add_camera({1.5f, -0.5f}, 7.0f);
  // Created after the load and marked to survive scene changes; such objects must be listed beside
  // those of the scene.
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
  // Slows game time but not the frame count: 6 frames of 1/60 s at a scale of 0.3 give a frame
  // number of 6 and a time of 0.03 s.
  rt.time().set_time_scale(0.3f);
  h.frame(6);

  const std::string text = engine::state_dump_json(rt);
  // With exceptions turned off, broken JSON gives a value that is not an object, so the next check
  // fails and prints the text instead of throwing.
  const Value v = Value::parse(text, nullptr, false);
  ASSERT_TRUE(v.is_object()) << text;
  EXPECT_EQ(v["scene"], 4);
  EXPECT_EQ(v["frame"], 6);
  EXPECT_NEAR(v["time"].get<double>(), 6 * 0.3 / 60.0, 1e-5);
  EXPECT_NEAR(v["time_scale"].get<double>(), 0.3, 1e-6);

  const Value& objects = v["objects"];
  ASSERT_TRUE(objects.is_array());
  auto find_obj = [&](const std::string& path) -> const Value* {
    for (const Value& o : objects)
      if (o.value("path", "") == path) return &o;
    return nullptr;
  };
  const Value* lid = find_obj("crate \"A\"/lid");
  ASSERT_NE(lid, nullptr) << text;
  EXPECT_EQ((*lid)["name"], "lid");
  EXPECT_EQ((*lid)["tag"], "Untagged");
  EXPECT_FALSE((*lid)["active"].get<bool>());
  // World placement: the parent's mirror and scale carry to the child.
  EXPECT_NEAR((*lid)["x"].get<double>(), 1.0, 1e-5);
  // The lid sits at (1, 0) inside a crate at (2, 3) with scale (-1, 2). World x is 2 + 1 * -1 = 1
  // and y is 3 + 0 * 2 = 3, and the crate's scale passes on unchanged.
  EXPECT_NEAR((*lid)["y"].get<double>(), 3.0, 1e-5);
  EXPECT_NEAR((*lid)["sx"].get<double>(), -1.0, 1e-5);
  EXPECT_NEAR((*lid)["sy"].get<double>(), 2.0, 1e-5);
  EXPECT_TRUE((*lid)["rot"].is_number());
  ASSERT_EQ((*lid)["components"].size(), 1u);
  EXPECT_EQ((*lid)["components"][0], "Marker");
  const Value* crate = find_obj("crate \"A\"");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ((*crate)["tag"], "bomb");
  EXPECT_TRUE((*crate)["active"].get<bool>());
  EXPECT_NE(find_obj("game_counter"), nullptr) << "kept objects are dumped too";
  const Value* cam_obj = find_obj("Main Camera");
  ASSERT_NE(cam_obj, nullptr);
  EXPECT_EQ((*cam_obj)["components"].size(), 1u);

  const Value& cam = v["camera"];
  ASSERT_TRUE(cam.is_object());
  EXPECT_NEAR(cam["x"].get<double>(), 1.5, 1e-6);
  EXPECT_NEAR(cam["y"].get<double>(), -0.5, 1e-6);
  EXPECT_NEAR(cam["size"].get<double>(), 7.0, 1e-6);
  EXPECT_EQ(v["screen"]["w"], 800);
  EXPECT_EQ(v["screen"]["h"], 600);

  const Value& store = v["store"];
  ASSERT_TRUE(store.is_object());
  // The exact size shows that nothing but the two values set above gets into the store section.
  EXPECT_EQ(store.size(), 2u);
  EXPECT_EQ(store["Ci888"], 12);
  EXPECT_EQ(store["it's \"odd\""], -1);

  const Value& log = v["log"];
  ASSERT_TRUE(log.is_array());
  // Other log lines may stand around this one, so it is searched for rather than expected at a
  // fixed index. Its own line end is kept in the text.
  bool found = false;
  for (const Value& l : log)
    if (l["text"] == "something \"quoted\"\n") {
      found = true;
      EXPECT_EQ(l["level"], "warning");
    }
  EXPECT_TRUE(found);

  const Value& sounds = v["sounds"];
  ASSERT_TRUE(sounds.is_array());
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["clip"], "coin");
  EXPECT_NEAR(sounds[0]["volume"].get<double>(), 0.5, 1e-6);
  EXPECT_NEAR(sounds[1]["volume"].get<double>(), 1.0, 1e-6);
}

TEST(StateDump, KeepsOnlyTheLast200LogLines) {
  engine::testing::Harness h;
  for (int i = 0; i < 250; ++i) engine::log_info("line ", i);
  const Value v = Value::parse(engine::state_dump_json(h.runtime()));
  const Value& log = v["log"];
  ASSERT_EQ(log.size(), 200u);
  EXPECT_EQ(log.front()["text"], "line 50");
  EXPECT_EQ(log.back()["text"], "line 249");
  EXPECT_TRUE(v["camera"].is_null());  // no camera in this scene
}

// The first of several siblings with one name keeps the plain name and later ones get #1, #2 and
// so on. A child's path builds on its parent's numbered name, so "Human#2/Head" belongs to the
// third Human.
TEST(StateDump, SiblingsOfOneNameGetUniquePathsAndComponentsTheirFields) {
  engine::testing::Harness h;
  engine::Object& a = h.create("Human");
  a.add_component<Flagged>();
  h.create("Human");
  engine::Object& third = h.create("Human");
  h.create("Head", &third);
  // The byte 0xff cannot occur in UTF-8, which JSON text requires. The dump has to put the
  // replacement character in its place, whose bytes are ef bf bd.
  h.create("bad \xff name");
  const std::string text = engine::state_dump_json(h.runtime());
  const Value v = Value::parse(text, nullptr, false);
  ASSERT_TRUE(v.is_object()) << text;
  const Value* first = find_path(v, "Human");
  ASSERT_NE(first, nullptr) << text;
  EXPECT_NE(find_path(v, "Human#1"), nullptr) << text;
  EXPECT_NE(find_path(v, "Human#2/Head"), nullptr) << text;
  EXPECT_NE(find_path(v, "bad \xef\xbf\xbd name"), nullptr) << "invalid bytes are replaced";

  const Value& fields = (*first)["fields"]["Flagged"];
  EXPECT_EQ(fields["is_Freezed"], true);
  EXPECT_EQ(fields["health"], 42);
  // Compared as text, because 0.1f widened to double would print as 0.10000000149011612; the dump
  // has to write the shortest form of the float.
  EXPECT_EQ(fields["speed"].dump(), "0.1");
  EXPECT_EQ(fields["state"], "idle");
  EXPECT_FALSE(find_path(v, "Human#1")->contains("fields")) << "nothing to add, no entry";
}

TEST(StateDump, ControlsHaveTheirPixelRectangleAndState) {
  engine::testing::Harness h;
  engine::Runtime& rt = h.runtime();
  rt.screen_width = 640;  // half the reference size: one overlay unit is half a pixel
  rt.screen_height = 360;
  engine::Object& go = h.create("Go");
  auto& r = go.add_component<engine::ui::Rect>();
  r.anchor = {0.0f, 1.0f};  // top left
  r.pivot = {0.0f, 1.0f};
  r.offset = {100.0f, -40.0f};
  r.size = {200.0f, 80.0f};
  auto& b = go.add_component<engine::ui::Button>();
  engine::Object& off = h.create("Off");
  off.add_component<engine::ui::Rect>();
  off.set_active(false);
  // Turning a button off does not hide it, so the dump must report shown as true and interactable
  // as false.
  b.interactable = false;
  h.frame();

  const Value v = Value::parse(engine::state_dump_json(rt));
  const Value& c = (*find_path(v, "Go"))["control"];
  // The offset (100, -40) runs from the top left corner with y pointing up, while the dump
  // measures y down from the top. At half a pixel per unit that gives x 50 and y 20, and the size
  // 200 by 80 becomes 100 by 40.
  EXPECT_EQ(c["screen_rect"]["x"], 50);
  EXPECT_EQ(c["screen_rect"]["y"], 20);
  EXPECT_EQ(c["screen_rect"]["w"], 100);
  EXPECT_EQ(c["screen_rect"]["h"], 40);
  EXPECT_TRUE(c["shown"].get<bool>());
  EXPECT_FALSE(c["interactable"].get<bool>());
  // This object has a rectangle but no button and is hidden, so both states must be false.
  const Value& o = (*find_path(v, "Off"))["control"];
  EXPECT_FALSE(o["shown"].get<bool>());
  EXPECT_FALSE(o["interactable"].get<bool>());
  EXPECT_FALSE(find_path(v, "Go")->contains("fields"));
  EXPECT_FALSE(c.contains("text_px"));  // no text
}

// The size a label's text is set at on this screen, raised to the overlay's smallest.
TEST(StateDump, ALabelsControlHasItsTextSize) {
  engine::testing::Harness h;
  engine::Runtime& rt = h.runtime();
  rt.screen_width = 640;
  rt.screen_height = 360;
  engine::Object& caption = h.create("Caption");
  caption.add_component<engine::ui::Rect>();
  auto& label = caption.add_component<engine::ui::Label>();
  label.text = "Boots";
  label.font_size = 40.0f;
  h.frame();
  // Takes a fresh dump on each call and copies the number out before the parsed dump goes away.
  auto text_px = [&] {
    const Value v = Value::parse(engine::state_dump_json(rt));
    return (*find_path(v, "Caption"))["control"]["text_px"].get<double>();
  };
  // Half of the font size 40, as the screen is half the reference size.
  EXPECT_DOUBLE_EQ(text_px(), 20.0);
  // The floor of 24 now beats the computed 20. No frame runs in between, so the dump itself must
  // take the new floor into account.
  rt.overlay().min_text_px = 24.0f;
  EXPECT_DOUBLE_EQ(text_px(), 24.0);
}

TEST(StateDump, WriteFailsClearlyOnABadPath) {
  engine::testing::Harness h;
  std::string error;
  EXPECT_FALSE(engine::write_state_dump(h.runtime(), "/nonexistent/dir/s.json", &error));
  // The message has to name the path that could not be written.
  EXPECT_NE(error.find("/nonexistent/dir/s.json"), std::string::npos);
}

}  // namespace
