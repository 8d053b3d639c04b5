#pragma once
// The five levels: side-view courses of platforms, gaps over dead zones, turning bars,
// enemies, pickups and a finish line, with the level controls on screen.
#include <optional>
#include <vector>

#include "content/level_walker.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"

namespace content {

/// A solid block; its top is where bodies stand.
struct CourseBlock {
  engine::Vec2 centre;
  engine::Vec2 size;
};

/// A gap in the course: falling in below `floor` loses; a revive stands the player on the
/// near side.
struct CourseGap {
  float x0, x1;          // edges of the gap
  float top;             // the lower of the ground heights on its two sides
  engine::Vec2 respawn;  // respawn point (the new body appears 1.5 to its left)
};

struct CourseBar {
  engine::Vec2 centre;
  engine::Vec2 size;
  float rot_speed;  // degrees per second
};

enum class PickupKind { Weapon, Coin, Heart };

struct CoursePickup {
  PickupKind kind;
  engine::Vec2 at;
  int weapon = 0;  // level weapon index, for a weapon pickup
};

struct CourseEnemy {
  engine::Vec2 at;
  int weapon = 0;  // level weapon index: 0 pistol, 1 rifle, 2 shotgun
};

struct LevelCourse {
  int number = 1;  // shown to the player
  engine::Vec2 player_start;
  float finish_x = 20.0f;
  float finish_ground = 0.0f;  // top of the block under the finish line
  float floor = -6.0f;         // dead zones reach up to here
  float player_speed = 3.2f;
  engine::Color sky{0.55f, 0.75f, 0.9f, 1.0f};
  engine::Color ground{0.38f, 0.3f, 0.22f, 1.0f};
  engine::Color grass{0.3f, 0.62f, 0.28f, 1.0f};
  const char* scenery = "tree";  // level picture standing behind the course
  engine::Color scenery_tint{0.3f, 0.55f, 0.3f, 1.0f};
  std::vector<CourseBlock> blocks;
  std::vector<CourseGap> gaps;
  std::vector<CourseBar> bars;
  std::vector<CourseEnemy> enemies;
  std::vector<CoursePickup> pickups;
  std::optional<CourseWalker> walker;  // a walking lesson's walker, in a room under the ground
};

/// Level `index` (0..4) in rising difficulty.
LevelCourse level_course(int index);

/// Builds a level scene from its course.
void build_level(engine::Scene& scene, const LevelCourse& course);
void build_level_1(engine::Scene& scene);
void build_level_2(engine::Scene& scene);
void build_level_3(engine::Scene& scene);
void build_level_4(engine::Scene& scene);
void build_level_5(engine::Scene& scene);

}  // namespace content
