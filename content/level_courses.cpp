// The courses of the five levels, each teaching one thing: the first shoot-out, pits and
// hearts, turning bars, platforms at several heights, and a last stand.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/level_scenes.h"

namespace content {
namespace {

using engine::Vec2;

constexpr float kDepth = 6.0f;    // blocks reach this far below their top
constexpr float kStandUp = 1.3f;  // a body's origin above the ground it stands on
// A revived body stands at least this far before the pit it fell into: over a second of walk,
// time enough to see the edge and jump.
constexpr float kRunUp = 3.6f;
// How far a revive keeps from an enemy's post and from the back edge of its block.
constexpr float kReviveClear = 1.5f;
// A standing body's head is this far above the ground: a bar reaching lower knocks it.
constexpr float kBodyHeight = 2.6f;

/// A block whose top runs from x0 to x1 at height `top`, `depth` deep.
CourseBlock span(float x0, float x1, float top, float depth = kDepth) {
  return {{(x0 + x1) * 0.5f, top - depth * 0.5f}, {x1 - x0, depth}};
}

/// A gap from x0 to x1 with ground at `top` on its near side, and at `far` beyond it; the
/// revive point is placed once the course is whole (place_revives).
CourseGap gap(float x0, float x1, float top, float far = 0.0f) {
  return {x0, x1, std::min(top, far), {x0 - kRunUp + 1.5f, top + kStandUp}};
}

/// Moves each gap's revive point back from the edge until the new body stands clear of the
/// enemies' posts and of the bars' sweep, on the block before the gap.
void place_revives(LevelCourse& c) {
  for (CourseGap& g : c.gaps) {
    // The ground before the gap: the block ending at its edge and those joined to it, level.
    const CourseBlock* block = nullptr;
    for (const CourseBlock& b : c.blocks)
      if (std::abs(b.centre.x + b.size.x * 0.5f - g.x0) < 0.01f) block = &b;
    if (!block) continue;
    const float top = block->centre.y + block->size.y * 0.5f;
    float start = block->centre.x - block->size.x * 0.5f;
    for (bool joined = true; joined;) {
      joined = false;
      for (const CourseBlock& b : c.blocks)
        if (std::abs(b.centre.x + b.size.x * 0.5f - start) < 0.01f &&
            std::abs(b.centre.y + b.size.y * 0.5f - top) < 0.01f) {
          start = b.centre.x - b.size.x * 0.5f;
          joined = true;
        }
    }
    const float back = start + kReviveClear;
    auto clear = [&](float x) {
      for (const CourseEnemy& e : c.enemies)
        if (std::abs(e.at.x - x) < kReviveClear) return false;
      for (const CourseBar& b : c.bars) {
        const float reach = std::max(b.size.x, b.size.y) * 0.5f + 0.5f;
        if (b.centre.y - reach < top + kBodyHeight && std::abs(b.centre.x - x) < reach)
          return false;
      }
      return true;
    };
    float x = g.x0 - kRunUp;
    while (x > back && !clear(x)) x -= 0.25f;
    // The body appears 1.5 to the left of the point.
    g.respawn = {std::max(x, back) + 1.5f, top + kStandUp};
  }
}

CoursePickup coin(float x, float top) {
  return {PickupKind::Coin, {x, top}};
}
CoursePickup heart(float x, float top) {
  return {PickupKind::Heart, {x, top}};
}
CoursePickup weapon(float x, float top, int w) {
  return {PickupKind::Weapon, {x, top}, w};
}
CourseEnemy enemy(float x, float top, int w) {
  return {{x, top + kStandUp}, w};
}

// Walking, jumping and the first shoot-out: two small pits, then an enemy that stands its
// ground and fires back, then a second one. Under the start, a little walker steps and hops on
// the player's keys, showing how they go; it sits between the on-screen controls there.
LevelCourse level1() {
  LevelCourse c;
  c.number = 1;
  c.scenery = "tree";
  c.scenery_tint = {0.3f, 0.55f, 0.3f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  // The first stretch is one slab (no seam to trip on) over the walker's room.
  c.blocks = {span(-3, 14, 0, 2.0f), span(16.4f, 34, 0), span(36.6f, 70, 0)};
  c.walker = CourseWalker{-1.5f, 3.5f, -4.4f, -2.0f};
  c.gaps = {gap(14, 16.4f, 0), gap(34, 36.6f, 0)};
  c.pickups = {weapon(3, 0, 0), coin(6, 0),   coin(8, 0),  coin(10, 0), coin(20, 0),
               coin(24, 0),     heart(40, 0), coin(45, 0), coin(60, 0)};
  c.enemies = {enemy(28, 0, 0), enemy(55, 0, 0)};
  c.finish_x = 66.0f;
  return c;
}

// Pits and hearts: five pits, each wider than the last, one up on a ledge and back down, a
// heart after each hard one, and guards between them.
LevelCourse level2() {
  LevelCourse c;
  c.number = 2;
  c.scenery = "rock";
  c.scenery_tint = {0.55f, 0.5f, 0.48f, 1.0f};
  c.sky = {0.62f, 0.78f, 0.88f, 1.0f};
  c.ground = {0.42f, 0.38f, 0.34f, 1.0f};
  c.grass = {0.5f, 0.62f, 0.3f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 10, 0),    span(12.6f, 22, 0), span(25, 33, 0.4f),
              span(36.2f, 46, 0), span(49.4f, 58, 0), span(61.4f, 84, 0)};
  c.gaps = {gap(10, 12.6f, 0), gap(22, 25, 0, 0.4f), gap(33, 36.2f, 0.4f, 0), gap(46, 49.4f, 0),
            gap(58, 61.4f, 0)};
  c.pickups = {weapon(2, 0, 0), coin(6, 0),   coin(16, 0),      heart(27, 0.4f),
               coin(30, 0.4f),  heart(40, 0), coin(44, 0),      heart(52, 0),
               coin(55, 0),     heart(64, 0), weapon(66, 0, 1), coin(75, 0)};
  c.enemies = {enemy(18, 0, 0), enemy(42, 0, 0), enemy(72, 0, 1)};
  c.finish_x = 80.0f;
  return c;
}

// Turning bars: five of them over the runs, quicker as they go, one guarding a pit's edge.
LevelCourse level3() {
  LevelCourse c;
  c.number = 3;
  c.scenery = "cactus";
  c.scenery_tint = {0.45f, 0.6f, 0.35f, 1.0f};
  c.sky = {0.93f, 0.74f, 0.55f, 1.0f};
  c.ground = {0.55f, 0.38f, 0.24f, 1.0f};
  c.grass = {0.78f, 0.62f, 0.3f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 12, 0), span(15.2f, 34, 0), span(37.4f, 60, 0), span(63.4f, 90, 0)};
  c.gaps = {gap(12, 15.2f, 0), gap(34, 37.4f, 0), gap(60, 63.4f, 0)};
  // Wait for a bar to lie flat, or take the knock.
  c.bars = {{{7.0f, 2.5f}, {3.0f, 0.3f}, 40.0f},
            {{22.0f, 2.5f}, {3.2f, 0.3f}, -50.0f},
            {{30.0f, 2.5f}, {3.4f, 0.3f}, 60.0f},
            {{48.0f, 2.6f}, {3.6f, 0.3f}, -70.0f},
            {{72.0f, 2.5f}, {3.6f, 0.3f}, 80.0f}};
  c.pickups = {weapon(2, 0, 1), coin(10, 0),  coin(18, 0),      heart(40, 0), coin(52, 0),
               coin(56, 0),     heart(66, 0), weapon(68, 0, 2), coin(84, 0)};
  c.enemies = {enemy(19, 0, 1), enemy(44, 0, 0), enemy(56, 0, 1), enemy(80, 0, 2)};
  c.finish_x = 86.0f;
  return c;
}

// Platforms at several heights: up three ledges over pits and down again, a guard on every
// ledge shooting from above, a bar turning over the top.
LevelCourse level4() {
  LevelCourse c;
  c.number = 4;
  c.scenery = "tower";
  c.scenery_tint = {0.3f, 0.32f, 0.45f, 1.0f};
  c.sky = {0.38f, 0.46f, 0.66f, 1.0f};
  c.ground = {0.32f, 0.3f, 0.36f, 1.0f};
  c.grass = {0.36f, 0.52f, 0.4f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 10, 0),    span(12.8f, 22, 0.5f), span(24.8f, 34, 1.0f), span(37, 46, 1.5f),
              span(49, 58, 1.0f), span(61.2f, 70, 0.5f), span(73, 92, 0)};
  c.gaps = {gap(10, 12.8f, 0, 0.5f), gap(22, 24.8f, 0.5f, 1.0f), gap(34, 37, 1.0f, 1.5f),
            gap(46, 49, 1.5f, 1.0f), gap(58, 61.2f, 1.0f, 0.5f), gap(70, 73, 0.5f, 0)};
  c.bars = {{{41.5f, 4.0f}, {3.0f, 0.3f}, 55.0f}};
  c.pickups = {weapon(2, 0, 1), coin(6, 0),          coin(16, 0.5f), heart(27, 1.0f),
               coin(31, 1.0f),  weapon(39, 1.5f, 2), coin(44, 1.5f), heart(52, 1.0f),
               coin(64, 0.5f),  heart(76, 0),        coin(80, 0)};
  c.enemies = {enemy(18, 0.5f, 0), enemy(30, 1.0f, 1), enemy(43, 1.5f, 2),
               enemy(54, 1.0f, 1), enemy(66, 0.5f, 0), enemy(84, 0, 1)};
  c.finish_x = 88.0f;
  return c;
}

// A last stand: a short way in past two bars, then the fort's yard, where five armed guards
// stand between the player and the flag. Hearts and a shotgun wait before the yard.
LevelCourse level5() {
  LevelCourse c;
  c.number = 5;
  c.scenery = "battlement";
  c.scenery_tint = {0.35f, 0.3f, 0.4f, 1.0f};
  c.sky = {0.22f, 0.2f, 0.32f, 1.0f};
  c.ground = {0.26f, 0.22f, 0.26f, 1.0f};
  c.grass = {0.52f, 0.3f, 0.5f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 10, 0), span(13.2f, 28, 0), span(31.4f, 44, 0.5f), span(47.4f, 96, 0)};
  c.gaps = {gap(10, 13.2f, 0), gap(28, 31.4f, 0, 0.5f), gap(44, 47.4f, 0.5f, 0)};
  c.bars = {{{24.0f, 2.5f}, {3.2f, 0.3f}, 65.0f}, {{38.0f, 3.0f}, {3.4f, 0.3f}, -70.0f}};
  c.pickups = {weapon(2, 0, 1), coin(6, 0),       heart(16, 0), coin(34, 0.5f), heart(36, 0.5f),
               heart(50, 0),    weapon(53, 0, 2), heart(56, 0), coin(90, 0)};
  c.enemies = {enemy(20, 0, 1), enemy(40, 0.5f, 0), enemy(62, 0, 2), enemy(68, 0, 1),
               enemy(74, 0, 0), enemy(80, 0, 2),    enemy(86, 0, 1)};
  c.finish_x = 92.0f;
  return c;
}

}  // namespace

LevelCourse level_course(int index) {
  LevelCourse c;
  switch (index) {
    case 1:
      c = level2();
      break;
    case 2:
      c = level3();
      break;
    case 3:
      c = level4();
      break;
    case 4:
      c = level5();
      break;
    default:
      c = level1();
  }
  place_revives(c);
  return c;
}

}  // namespace content
