// Every revive point of the five levels, tried: the new body stands whole on solid ground
// before the pit it fell into, with room to walk up to the edge, and keeps standing there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bodies/Body_Controller.h"
#include "content/level_scenes.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/testing/harness.h"
#include "level/enemy_behaviour.h"
#include "level/level_setup.h"

namespace {

// The body's solid parts, left to right.
engine::Bounds extent(const Body_Controller& body) {
  std::vector<engine::Collider*> parts;
  body.object().get_components_in_children<engine::Collider>(parts);
  engine::Bounds all{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const engine::Collider* c : parts) {
    if (c->is_trigger()) continue;
    const engine::Bounds b = c->bounds();
    all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y)};
    all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y)};
  }
  return all;
}

TEST(LevelRevive, EveryRevivePointStandsTheBodyOnGroundWithRoomBeforeThePit) {
  // Room between the body's front and the pit's edge, and behind it to its block's end.
  constexpr float kRoomAhead = 3.0f, kRoomBehind = 0.5f;
  for (int i = 0; i < 5; ++i) {
    const content::LevelCourse course = content::level_course(i);
    for (std::size_t g = 0; g < course.gaps.size(); ++g) {
      SCOPED_TRACE(testing::Message() << "level " << i + 1 << " pit " << g + 1);
      const content::CourseGap& gap = course.gaps[g];
      const content::CourseBlock* block = nullptr;
      for (const content::CourseBlock& b : course.blocks)
        if (std::abs(b.centre.x + b.size.x * 0.5f - gap.x0) < 0.01f) block = &b;
      ASSERT_NE(block, nullptr) << "a block ends at the pit";
      const float top = block->centre.y + block->size.y * 0.5f;
      // Where the level ground before the pit begins: blocks may join end to end.
      float back = block->centre.x - block->size.x * 0.5f;
      for (bool joined = true; joined;) {
        joined = false;
        for (const content::CourseBlock& b : course.blocks)
          if (std::abs(b.centre.x + b.size.x * 0.5f - back) < 0.01f &&
              std::abs(b.centre.y + b.size.y * 0.5f - top) < 0.01f) {
            back = b.centre.x - b.size.x * 0.5f;
            joined = true;
          }
      }
      // The enemies shot on the way here are out of the picture: only the ground is tried.
      for (const content::CourseEnemy& e : course.enemies)
        EXPECT_GT(std::abs(e.at.x - (gap.respawn.x - 1.5f)), 1.0f) << "not on an enemy's post";

      engine::testing::Harness h;
      content::register_game_sounds();
      content::register_scenes(h.runtime());
      h.runtime().load_scene(5 + i);
      h.frame();
      for (enemy_behaviour* e : engine::find_objects_of_type<enemy_behaviour>())
        engine::destroy(e->object());
      level_setup* setup = level_setup::Instance();
      ASSERT_NE(setup, nullptr);
      setup->Lost_By_DeadZone(gap.respawn);
      setup->grant_revive(true);
      h.frame();
      Body_Controller* body = setup->Level_Living.get();
      ASSERT_NE(body, nullptr);
      const engine::Vec2 start = body->get_body_pos();
      for (int f = 0; f < 60; ++f) {
        const engine::Bounds b = extent(*body);
        ASSERT_FALSE(setup->game_end) << "frame " << f;
        ASSERT_LE(b.max.x, gap.x0 - kRoomAhead) << "frame " << f;
        ASSERT_GE(b.min.x, back + kRoomBehind) << "frame " << f;
        h.frame();
      }
      const engine::Vec2 end = body->get_body_pos();
      EXPECT_NEAR(end.x, start.x, 0.3f) << "stands still";
      EXPECT_GT(end.y - top, 0.9f) << "on its feet";
      EXPECT_LT(end.y - top, 1.8f) << "on the ground, not in the air";
    }
  }
}

}  // namespace
