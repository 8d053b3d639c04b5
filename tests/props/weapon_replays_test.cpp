// The committed weapon replays drive the headless game in scene 1 through the side bar and
// the item menu; their state dumps show what the weapons did to the human.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "common/replay_fixture.h"
#include "content/scenes.h"
#include "engine/app/host.h"
#include "engine/app/replay.h"
#include "engine/testing/harness.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class WeaponReplay : public testing_support::ReplayFixture {
 protected:
  /// Objects whose path starts with `prefix` and that carry fields of `component`.
  static std::vector<json> with(const json& doc, const std::string& prefix,
                                const std::string& component = "") {
    std::vector<json> out;
    if (!doc.is_object() || !doc.contains("objects")) return out;
    for (const auto& o : doc["objects"]) {
      if (!o.value("path", "").starts_with(prefix)) continue;
      if (!component.empty() && !(o.contains("fields") && o["fields"].contains(component)))
        continue;
      out.push_back(o);
    }
    return out;
  }
  static json body_fields(const json& doc) {
    auto bodies = with(doc, "livings_controller/Human", "Body_Controller");
    return bodies.empty() ? json() : bodies.front()["fields"]["Body_Controller"];
  }
};

TEST_F(WeaponReplay, BombRagdoll) {
  play("bomb_ragdoll");
  const json lit = dump("bomb_ragdoll_lit.json");
  auto bombs = with(lit, "Props/Dynamite", "VFX_controller");
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_TRUE(bombs[0]["fields"]["VFX_controller"]["is_Activated"].get<bool>());
  EXPECT_TRUE(bombs[0]["fields"]["VFX_controller"]["bomb_timer"].get<bool>());
  EXPECT_EQ(bombs[0]["fields"]["VFX_controller"]["bomb_Type"].get<int>(), 0);
  EXPECT_FALSE(body_fields(lit)["is_dead"].get<bool>());

  const json after = dump("bomb_ragdoll.json");
  EXPECT_TRUE(body_fields(after)["is_dead"].get<bool>());
  EXPECT_TRUE(with(after, "Props/Dynamite").empty()) << "the explosive should be gone";
  auto marks = with(after, "Splat_Parents/blast_mark");
  ASSERT_FALSE(marks.empty());
  // On the floor's surface, under where the dynamite lay.
  EXPECT_NEAR(marks[0]["y"].get<double>(), -4.0, 1e-4);
  EXPECT_NEAR(marks[0]["x"].get<double>(), bombs[0]["x"].get<double>(), 0.5);
}

TEST_F(WeaponReplay, SwordRagdoll) {
  play("sword_ragdoll");
  const json d = dump("sword_ragdoll.json");
  // The sword hangs under a segment of the human, stuck.
  auto swords = with(d, "livings_controller/Human/", "swords_controller");
  ASSERT_EQ(swords.size(), 1u);
  EXPECT_TRUE(swords[0]["fields"]["swords_controller"]["is_Fixed"].get<bool>());
  auto blades = with(d, swords[0]["path"].get<std::string>() + "/blade", "sword_part");
  ASSERT_EQ(blades.size(), 1u);
  EXPECT_TRUE(blades[0]["fields"]["sword_part"]["is_Fixed"].get<bool>());
  EXPECT_FALSE(blades[0]["fields"]["sword_part"]["tmp_coll"].get<std::string>().empty());
  const json body = body_fields(d);
  EXPECT_TRUE(body["is_dead"].get<bool>() || body["blood_splats"].get<int>() > 0);
}

TEST_F(WeaponReplay, GunAuto) {
  play("gun_auto");
  const json started = dump("gun_auto_started.json");
  auto guns = with(started, "Props/Rifle", "gun_controller");
  ASSERT_EQ(guns.size(), 1u);
  EXPECT_TRUE(guns[0]["fields"]["gun_controller"]["is_Auto"].get<bool>());
  EXPECT_TRUE(guns[0]["fields"]["gun_controller"]["is_Activated"].get<bool>());
  EXPECT_TRUE(guns[0]["fields"]["gun_controller"]["is_Freezed"].get<bool>());

  const json d = dump("gun_auto.json");
  guns = with(d, "Props/Rifle", "gun_controller");
  ASSERT_EQ(guns.size(), 1u);
  EXPECT_TRUE(guns[0]["fields"]["gun_controller"]["is_Auto"].get<bool>());
  EXPECT_TRUE(guns[0]["fields"]["gun_controller"]["is_Activated"].get<bool>());
  // Automatic fire kept going: its next shot is due within one interval of the dump.
  EXPECT_GT(guns[0]["fields"]["gun_controller"]["tmp_Auto_Counter"].get<double>(),
            d["time"].get<double>() - 0.05);
  const json body = body_fields(d);
  EXPECT_TRUE(body["is_dead"].get<bool>());
  EXPECT_GT(body["blood_splats"].get<int>(), 1);
}

}  // namespace
