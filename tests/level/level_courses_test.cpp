// The five real levels, each played to its finish line by a simple player on the keys and the
// aim stick: walk right, jump before each pit, keep the gun pointed ahead and firing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bodies/Body_Controller.h"
#include "content/level_scenes.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "level/coin_pickup.h"
#include "level/enemy_behaviour.h"
#include "level/heart_pickup.h"
#include "level/level_setup.h"
#include "level/level_stage_controller.h"
#include "level/weopon_pickup.h"
#include "sandbox/SideMenu_Controller.h"

namespace {

struct CourseRun {
  bool won = false;
  int revives = 0;
  float time = 0.0f;
};

// Called every frame of a run with the harness and the level's course.
using FrameCheck = std::function<void(engine::testing::Harness&, const content::LevelCourse&)>;

CourseRun play_level(int index, engine::Vec2 screen = {1280, 720},
                     const FrameCheck& check = nullptr) {
  CourseRun run;
  engine::testing::Harness h;
  h.runtime().screen_width = static_cast<int>(screen.x);
  h.runtime().screen_height = static_cast<int>(screen.y);
  content::register_game_sounds();
  content::register_scenes(h.runtime());
  h.runtime().load_scene(5 + index);
  const content::LevelCourse course = content::level_course(index);
  h.frame();
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  level_setup* setup = level_setup::Instance();
  if (!menu || !setup || !menu->AimJoy) return run;
  auto* aim = menu->AimJoy->get_component<engine::ui::Rect>();
  const engine::Vec2 c = aim->screen_position();
  h.pointer_to({c.x + menu->AimJoy->radius * h.runtime().overlay().scale(), c.y});
  h.press();
  h.key("Right", true);
  h.key("Return", true);
  bool jumping = false;
  // Jump this far before a pit's edge: the walk carries the body over while it is up.
  const float lead = 1.2f;
  for (int f = 0; f < 60 * 90 && !run.won; ++f) {
    Body_Controller* body = setup->Level_Living.get();
    const float x = body ? body->get_body_pos().x : 0.0f;
    bool before_pit = false;
    for (const content::CourseGap& g : course.gaps) before_pit |= x > g.x0 - lead && x < g.x0;
    // Space and Return together would only attack: let go of Return for the jump.
    if (before_pit != jumping) {
      h.key("Space", before_pit);
      h.key("Return", !before_pit);
      jumping = before_pit;
    }
    // A lost run goes on after a video, as a player may choose.
    if (setup->game_end && menu->LostScreen && menu->LostScreen->active_self()) {
      ++run.revives;
      if (getenv("DBG"))
        printf("lost %s at %.2f,%.2f t %.1f\n", setup->lost_cause.c_str(), setup->death_pos.x,
               setup->death_pos.y, f / 60.0f);
      setup->revive();
    }
    h.frame();
    if (check) check(h, course);
    run.won = menu->WinScreen && menu->WinScreen->active_self();
    run.time = static_cast<float>(f) / 60.0f;
  }
  return run;
}

TEST(LevelCourses, EveryLevelCanBeFinishedOnTheKeysAndTheAimStick) {
  for (int i = 0; i < 5; ++i) {
    const CourseRun r = play_level(i);
    EXPECT_TRUE(r.won) << "level " << i + 1 << ": " << r.revives << " revives in " << r.time
                       << " s";
  }
}

}  // namespace

namespace {

// A jump can carry the player well above the flag: the line must still catch it there.
TEST(LevelCourses, TheFinishLineReachesHighAboveItsFlag) {
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    engine::testing::Harness h;
    content::register_game_sounds();
    content::register_scenes(h.runtime());
    h.runtime().load_scene(5 + i);
    h.frame();
    const content::LevelCourse course = content::level_course(i);
    for (float above : {0.5f, 3.0f, 8.0f}) {
      const engine::Collider* line =
          h.runtime().collider_under({course.finish_x, course.finish_ground + above});
      ASSERT_NE(line, nullptr) << above;
      EXPECT_NE(line->object().get_component<level_stage_controller>(), nullptr) << above;
    }
  }
}

}  // namespace

namespace {

// Top of the course's ground at x, or nothing over a gap.
std::optional<float> ground_at(const content::LevelCourse& c, float x) {
  for (const content::CourseBlock& b : c.blocks)
    if (x >= b.centre.x - b.size.x * 0.5f && x <= b.centre.x + b.size.x * 0.5f)
      return b.centre.y + b.size.y * 0.5f;
  return std::nullopt;
}

// What the player must see on its way: the pits, the enemies still standing and the pickups
// still lying there, within `ahead` units in front of the chest.
std::vector<std::pair<engine::Vec2, std::string>> on_the_way(const content::LevelCourse& c,
                                                             engine::Vec2 chest, float ahead) {
  std::vector<std::pair<engine::Vec2, std::string>> out;
  auto near = [&](float x) { return x >= chest.x && x <= chest.x + ahead; };
  for (const content::CourseGap& g : c.gaps)
    for (float x = g.x0; x <= g.x1; x += 0.4f)
      if (near(x)) out.push_back({{x, g.top}, "pit"});
  for (enemy_behaviour* e : engine::find_objects_of_type<enemy_behaviour>()) {
    const Body_Controller* b = e->body.get();
    if (b && !b->is_dead && near(b->get_body_pos().x))
      out.push_back({b->get_body_pos(), e->object().name});
  }
  auto add = [&](const engine::Component* p, const char* what) {
    if (near(p->object().position().x)) out.push_back({p->object().position(), what});
  };
  for (const auto* p : engine::find_objects_of_type<coin_pickup>()) add(p, "coin");
  for (const auto* p : engine::find_objects_of_type<heart_pickup>()) add(p, "heart");
  for (const auto* p : engine::find_objects_of_type<weopon_pickup>()) add(p, "weapon");
  return out;
}

// The level's view leads the player: on a phone's screen and on the desktop's, no control
// covers the player or the ground within 8 units ahead of it, all along every level; nor a pit,
// an enemy or a pickup on its way, least of all where it must jump.
TEST(LevelCourses, NoControlCoversThePlayerOrTheWayAhead) {
  for (engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{844, 390}}) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " level " << i + 1);
      int checked = 0, covered = 0, frame = 0, before_pit = 0, standing = 0;
      std::string first;
      auto check = [&](engine::testing::Harness& h, const content::LevelCourse& c) {
        level_setup* setup = level_setup::Instance();
        Body_Controller* body = setup ? setup->Level_Living.get() : nullptr;
        const engine::Camera* cam = engine::Camera::main();
        if (!body || !cam || setup->game_end) return;
        const engine::Vec2 chest = body->get_body_pos();
        const std::optional<float> under = ground_at(c, chest.x);
        // Standing on the ground, not in the air over it, for long enough that the camera has
        // come down after a jump.
        standing = !under || chest.y - *under > 1.6f ? 0 : standing + 1;
        if (standing < 12) return;
        // Every frame in the last units before a pit, where the jump is timed; every 15th
        // elsewhere.
        bool jump_spot = false;
        for (const content::CourseGap& g : c.gaps)
          jump_spot |= chest.x > g.x0 - 3.0f && chest.x < g.x0;
        before_pit += jump_spot ? 1 : 0;
        if (!jump_spot && ++frame % 15 != 0) return;
        std::vector<std::pair<engine::Vec2, std::string>> points{{chest, "player"}};
        for (float ahead = 0.0f; ahead <= 8.0f; ahead += 0.5f)
          if (std::optional<float> g = ground_at(c, chest.x + ahead))
            points.push_back({{chest.x + ahead, *g}, "ground"});
        for (const auto& p : on_the_way(c, chest, 8.0f)) points.push_back(p);
        for (const auto& [p, what] : points) {
          const engine::Vec2 px = cam->world_to_screen(p);
          ++checked;
          if (engine::ui::Rect* r = h.runtime().overlay().hit(px)) {
            if (first.empty())
              first = r->object().name + " over " + what + " at x " + std::to_string(p.x) +
                      " (chest " + std::to_string(chest.x) + ")";
            ++covered;
          }
        }
      };
      EXPECT_TRUE(play_level(i, screen, check).won);
      EXPECT_GT(checked, 100);
      EXPECT_GT(before_pit, 0) << "the run stood before a pit";
      EXPECT_EQ(covered, 0) << first;
    }
  }
}

}  // namespace
