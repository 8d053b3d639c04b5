// A level run as a player meets it: the gun held level by the keys, the keyboard hint, the
// lost screen's reason, the win kept at once and summed up, the pause that stops time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bodies/Balance.h"
#include "bodies/JointBehaviour.h"
#include "bodies/item.h"
#include "content/hand_weapons.h"
#include "engine/time/time.h"
#include "level/coin_pickup.h"
#include "level/hand_weapon.h"
#include "level/level_fixture.h"
#include "level/level_stage_controller.h"
#include "progress/game_counter.h"

namespace {

using engine::Vec2;

// A target that counts the shots it takes.
class shot_counter : public item {
 public:
  int hits = 0;
  void Attack_Hit(float, Vec2) override { ++hits; }
  bool check_if_belong_to_controller(Body_Controller*) override { return false; }
};

class LevelRun : public LevelRig {
 public:
  void settle() { h.run_for(0.6f); }
  [[nodiscard]] float hand_target() const {
    return player->Body_Joints[3]->get_component<Balance>()->targetRotation;
  }
  void tap(const std::string& key) {
    h.key(key, true);
    h.frame();
    h.key(key, false);
    h.frame();
  }
  void hold(const std::string& key, float seconds) {
    h.key(key, true);
    h.run_for(seconds);
    h.key(key, false);
    h.frame();
  }
  engine::ui::Label& label(const std::string& name) {
    return h.create(name).add_component<engine::ui::Label>();
  }
};

TEST_F(LevelRun, TheKeysHoldTheGunLevelAlongTheFacingAndRaiseOrLowerIt) {
  settle();
  EXPECT_FALSE(setup->aim_by_keys) << "walking alone leaves the arm to the walk";
  struct Case {
    const char* walk;  // key tapped first to turn, or nullptr
    const char* aim;   // key held, or nullptr
    float seconds;
    float raise, angle;
  };
  // 90 points right, -90 left; Up raises by 90 degrees a second up to 75, Down lowers to -60.
  const Case cases[] = {
      {nullptr, nullptr, 0.0f, 0.0f, 90.0f}, {nullptr, "Up", 0.5f, 45.0f, 135.0f},
      {nullptr, "W", 2.0f, 75.0f, 165.0f},   {nullptr, "S", 3.0f, -60.0f, 30.0f},
      {"Left", "Up", 0.0f, -60.0f, -30.0f},  {"D", "Down", 0.0f, -60.0f, 30.0f},
  };
  tap("Return");
  EXPECT_TRUE(setup->aim_by_keys);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.walk ? c.walk : "-") + " " + (c.aim ? c.aim : "-"));
    if (c.walk) tap(c.walk);
    if (c.aim && c.seconds > 0.0f) hold(c.aim, c.seconds);
    h.frame();
    EXPECT_NEAR(setup->key_aim, c.raise, 2.0f);
    EXPECT_NEAR(setup->angle, c.angle, 2.0f);
    EXPECT_NEAR(hand_target(), c.angle, 2.0f);
  }
  // The aim stick takes over, and its rest keeps its angle; a key hands the aim back.
  push(*aim, {0.0f, -1.0f});
  let_go();
  h.frame(3);
  EXPECT_FALSE(setup->aim_by_keys);
  EXPECT_NEAR(hand_target(), 0.0f, 0.5f);
  tap("Return");
  EXPECT_NEAR(hand_target(), setup->key_hand_angle(setup->facing, setup->key_aim, 90.0f), 0.5f);
}

TEST_F(LevelRun, ReturnHitsWhatStandsAheadAtChestHeight) {
  engine::Object& gun = h.scene().spawn(*content::hand_weapon_template(content::kPistol));
  player->Use_Weapon(gun.get_component<hand_weapon>());
  gun.get_component<hand_weapon>()->avoidBody = player;
  settle();
  engine::Object& target = h.create("target");
  target.tag = "enemy";
  target.set_position(player->get_body_pos() + Vec2{3.0f, 0.0f});
  target.add_component<engine::BoxCollider>(Vec2{0.4f, 1.2f});
  auto& counter = target.add_component<shot_counter>();
  setup->attack_delay = 0.5f;
  hold("Return", 2.0f);
  // The first shot waits for the gun to come up; the rest all reach the target.
  EXPECT_GE(counter.hits, 3);
}

TEST_F(LevelRun, TheKeysHintShowsOnlyOnceAKeyIsUsed) {
  engine::Object& hint = h.create("KeysHint");
  hint.set_active(false);
  setup->keys_hint = &hint;
  push(*joy, {1.0f, 0.0f});
  let_go();
  push(*aim, {1.0f, 0.0f});
  let_go();
  h.frame(5);
  EXPECT_FALSE(hint.active_self()) << "the sticks alone never show it";
  tap("A");
  EXPECT_TRUE(hint.active_self());
}

TEST_F(LevelRun, TheLostScreenSaysWhyTheLevelWasLost) {
  struct Case {
    int how;  // 0 dead zone, 1 body shot to death, 2 body knocked out with health left
    const char* cause;
    const char* title;
    const char* reason;
  };
  const Case cases[] = {
      {0, "fall", "You fell", "Watch a video to come back where you fell"},
      {1, "shots", "You were shot", "Watch a video to get back up where you were"},
      {2, "knock", "You were knocked out", "Watch a video to get back up where you were"},
  };
  engine::ui::Label& title = label("Title");
  engine::ui::Label& reason = label("Offer");
  setup->lost_title = &title;
  setup->lost_reason = &reason;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    setup->game_end = false;
    player->health = c.how == 1 ? 0 : player->StartHealth;
    if (c.how == 0)
      setup->Lost_By_DeadZone({1.0f, 1.0f});
    else
      setup->Level_Lost();
    EXPECT_EQ(setup->lost_cause, c.cause);
    EXPECT_EQ(title.text, c.title);
    EXPECT_EQ(reason.text, c.reason);
  }
}

TEST_F(LevelRun, PauseStopsTimeAndGivesBackTheSpeedItHadBefore) {
  engine::Object& page = h.create("Pause_Page");
  page.set_active(false);
  menu->Pause_Page = &page;
  settle();
  engine::time().set_time_scale(0.3f);
  h.frame();
  menu->Toggle_Pause_Menu();
  EXPECT_TRUE(page.active_self());
  EXPECT_EQ(engine::time().time_scale(), 0.0f);
  const float t = engine::time().time();
  const Vec2 at = player->get_body_pos();
  h.key("Right", true);
  h.frame(30);
  EXPECT_EQ(engine::time().time(), t);
  EXPECT_EQ(player->get_body_pos().x, at.x) << "nothing walks while paused";
  h.key("Right", false);
  menu->Toggle_Pause_Menu();
  EXPECT_FALSE(page.active_self());
  EXPECT_FLOAT_EQ(engine::time().time_scale(), 0.3f);
  // Leaving a paused level (its restart) leaves time running at that speed.
  menu->Toggle_Pause_Menu();
  engine::destroy(setup->object());
  h.frame();
  EXPECT_FLOAT_EQ(engine::time().time_scale(), 0.3f);
}

// A win stores its unlock at once; Next then only moves on, and replaying an earlier level
// never changes what is stored.
TEST(LevelWin, TheUnlockIsStoredAtTheWinAndNextDoesNotAdvanceTwice) {
  struct Case {
    int stored_levels, index;
    int stored_at_win;  // right after the win, before anything is pressed
    int next_scene;     // after Next
    int levels_after;
  };
  const Case cases[] = {
      {1, 0, 2, 6, 2},  // the first win opens level 2, and Next opens it without a level 3
      {3, 0, 3, 6, 3},  // an earlier level changes nothing stored
      {5, 4, 5, 0, 5},  // the last level leads back to the menu
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    struct Rig : LevelRig {
      void TestBody() override {}
    } rig;
    rig.SetUp();
    engine::testing::Harness& h = rig.h;
    for (int s : {0, 5, 6, 7, 8, 9}) h.runtime().register_scene(s, [](engine::Scene&) {});
    h.store().set("4AF77f0u9", c.stored_levels);
    auto& counter = h.create("game_counter").add_component<game_counter>();
    counter.set_Level_index(c.index);
    auto& summary = h.create("Summary").add_component<engine::ui::Label>();
    rig.setup->win_summary = &summary;
    auto& finish = h.create("Finish").add_component<level_stage_controller>();
    finish.controll = rig.setup;
    auto& coin = h.create("coin").add_component<coin_pickup>();
    coin.amount = 2;
    h.run_for(1.0f);
    coin.on_trigger_enter(rig.chest_collider());
    finish.on_trigger_enter(rig.chest_collider());
    EXPECT_EQ(h.store().get("4AF77f0u9", -1), c.stored_at_win);
    EXPECT_EQ(summary.text, "Coins 2    Time 0:01");
    rig.setup->Next();
    h.frame();
    EXPECT_EQ(h.runtime().scene_index(), c.next_scene);
    EXPECT_EQ(h.store().get("4AF77f0u9", -1), c.levels_after);
    EXPECT_EQ(counter.levels, c.levels_after);
    EXPECT_EQ(counter.level_index, c.index + 1);
  }
}

}  // namespace
