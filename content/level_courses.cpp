// The courses of the five levels, easiest first: longer runs, wider gaps, more enemies with
// stronger guns, and turning bars as the levels go on.
#include <algorithm>
#include <vector>

#include "content/level_scenes.h"

namespace content {
namespace {

using engine::Vec2;

constexpr float kDepth = 6.0f;    // blocks reach this far below their top
constexpr float kStandUp = 1.3f;  // a body's origin above the ground it stands on
// A revived body stands this far before the pit it fell into, for a run-up.
constexpr float kRunUp = 2.6f;

/// A block whose top runs from x0 to x1 at height `top`.
CourseBlock span(float x0, float x1, float top) {
  return {{(x0 + x1) * 0.5f, top - kDepth * 0.5f}, {x1 - x0, kDepth}};
}

/// A gap from x0 to x1 with ground at `top` on its near side, and at `far` beyond it; a
/// revive puts the player on the near side, `run_up` before the edge.
CourseGap gap(float x0, float x1, float top, float far = 0.0f, float run_up = kRunUp) {
  return {x0, x1, std::min(top, far), {x0 - run_up + 1.5f, top + kStandUp}};
}
/// A gap with a turning bar just before it: a revive puts the player back before the bar, not
/// under it where the bar would knock it straight back into the pit.
CourseGap gap_past_bar(float x0, float x1, float top, float far, float revive_x) {
  return gap(x0, x1, top, far, x0 - revive_x);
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

LevelCourse level1() {
  LevelCourse c;
  c.number = 1;
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 13, 0), span(16, 34, 0)};
  c.gaps = {gap(13, 16, 0)};
  c.pickups = {weapon(3, 0, 0), coin(7, 0), coin(9, 0), coin(17, 0), heart(20, 0)};
  c.enemies = {enemy(26, 0, 0)};
  c.finish_x = 30.0f;
  return c;
}

LevelCourse level2() {
  LevelCourse c;
  c.number = 2;
  c.sky = {0.62f, 0.78f, 0.88f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 10, 0), span(13.2f, 22, 0), span(25.2f, 30, 0.4f), span(30, 45, 0)};
  c.gaps = {gap(10, 13.2f, 0), gap(22, 25.2f, 0)};
  c.pickups = {weapon(2, 0, 0), coin(6, 0),  coin(15, 0),
               heart(27, 0.4f), coin(33, 0), weapon(31, 0, 1)};
  c.enemies = {enemy(17, 0, 0), enemy(38, 0, 0)};
  c.finish_x = 42.0f;
  return c;
}

LevelCourse level3() {
  LevelCourse c;
  c.number = 3;
  c.sky = {0.93f, 0.74f, 0.55f, 1.0f};
  c.ground = {0.55f, 0.38f, 0.24f, 1.0f};
  c.grass = {0.78f, 0.62f, 0.3f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 9, 0), span(12.2f, 20, 0), span(23.4f, 33, 0), span(36.6f, 52, 0)};
  c.gaps = {gap(9, 12.2f, 0), gap(20, 23.4f, 0), gap(33, 36.6f, 0)};
  // A slow bar turning over the middle run: wait for it to lie flat, or take the knock.
  c.bars = {{{28.2f, 2.6f}, {3.2f, 0.3f}, 40.0f}};
  c.pickups = {weapon(2, 0, 1), coin(6, 0),  coin(15, 0),     heart(26, 0),
               coin(31, 0),     coin(40, 0), weapon(39, 0, 2)};
  c.enemies = {enemy(16, 0, 0), enemy(30, 0, 1), enemy(46, 0, 0)};
  c.finish_x = 50.0f;
  return c;
}

LevelCourse level4() {
  LevelCourse c;
  c.number = 4;
  c.sky = {0.38f, 0.46f, 0.66f, 1.0f};
  c.ground = {0.32f, 0.3f, 0.36f, 1.0f};
  c.grass = {0.36f, 0.52f, 0.4f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 8, 0),        span(11.4f, 18, 0), span(21.6f, 28, 0.4f),
              span(31.6f, 39, 0.4f), span(42.6f, 50, 0), span(53.6f, 66, 0)};
  c.gaps = {gap(8, 11.4f, 0), gap_past_bar(18, 21.6f, 0, 0, 12.4f), gap(28, 31.6f, 0.4f, 0.4f),
            gap(39, 42.6f, 0.4f), gap_past_bar(50, 53.6f, 0, 0, 43.6f)};
  c.bars = {{{14.7f, 2.4f}, {3.0f, 0.3f}, 55.0f}, {{46.3f, 2.4f}, {3.6f, 0.3f}, -60.0f}};
  c.pickups = {weapon(2, 0, 1),  coin(5, 0),   heart(24, 0.4f), coin(35, 0.4f),
               weapon(45, 0, 2), heart(57, 0), coin(61, 0)};
  c.enemies = {enemy(15, 0, 0), enemy(25, 0.4f, 1), enemy(36, 0.4f, 2), enemy(60, 0, 1)};
  c.finish_x = 64.0f;
  return c;
}

LevelCourse level5() {
  LevelCourse c;
  c.number = 5;
  c.sky = {0.22f, 0.2f, 0.32f, 1.0f};
  c.ground = {0.26f, 0.22f, 0.26f, 1.0f};
  c.grass = {0.52f, 0.3f, 0.5f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 7, 0),     span(10.4f, 16, 0), span(19.6f, 25, 0.5f), span(28.4f, 35, 0.5f),
              span(38.6f, 45, 0), span(48.6f, 55, 0), span(58.2f, 65, 0.4f), span(68.6f, 80, 0)};
  c.gaps = {gap(7, 10.4f, 0),
            gap_past_bar(16, 19.6f, 0, 0, 11.0f),
            gap(25, 28.4f, 0.5f, 0.5f),
            gap_past_bar(35, 38.6f, 0.5f, 0, 29.2f),
            gap(45, 48.6f, 0),
            gap(55, 58.2f, 0),
            gap_past_bar(65, 68.6f, 0.4f, 0, 59.0f)};
  c.bars = {{{13.2f, 2.4f}, {3.0f, 0.3f}, 70.0f},
            {{31.7f, 2.6f}, {3.6f, 0.3f}, -65.0f},
            {{61.6f, 2.5f}, {3.6f, 0.3f}, 80.0f}};
  c.pickups = {weapon(2, 0, 2), coin(5, 0),  heart(22, 0.5f), coin(32, 0.5f),
               heart(42, 0),    coin(52, 0), heart(71, 0),    coin(75, 0)};
  c.enemies = {enemy(13, 0, 1), enemy(22, 0.5f, 0), enemy(32, 0.5f, 2), enemy(41, 0, 1),
               enemy(52, 0, 2), enemy(62, 0.4f, 1), enemy(75, 0, 2)};
  c.finish_x = 78.0f;
  return c;
}

}  // namespace

LevelCourse level_course(int index) {
  switch (index) {
    case 1:
      return level2();
    case 2:
      return level3();
    case 3:
      return level4();
    case 4:
      return level5();
    default:
      return level1();
  }
}

}  // namespace content
