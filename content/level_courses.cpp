// The courses of the five levels, easiest first: longer runs, wider gaps, more enemies with
// stronger guns, and turning bars as the levels go on.
#include <vector>

#include "content/level_scenes.h"

namespace content {
namespace {

using engine::Vec2;

constexpr float kDepth = 6.0f;    // blocks reach this far below their top
constexpr float kStandUp = 1.3f;  // a body's origin above the ground it stands on

/// A block whose top runs from x0 to x1 at height `top`.
CourseBlock span(float x0, float x1, float top) {
  return {{(x0 + x1) * 0.5f, top - kDepth * 0.5f}, {x1 - x0, kDepth}};
}

/// A gap from x0 to x1; a revive puts the player on the near side (top `top`).
CourseGap gap(float x0, float x1, float top) {
  return {x0, x1, {x0 - 0.8f + 1.5f, top + kStandUp}};
}

CoursePickup coin(float x, float top) {
  return {PickupKind::Coin, {x, top + 0.6f}};
}
CoursePickup heart(float x, float top) {
  return {PickupKind::Heart, {x, top + 0.6f}};
}
CoursePickup weapon(float x, float top, int w) {
  return {PickupKind::Weapon, {x, top + 0.5f}, w};
}
CourseEnemy enemy(float x, float top, int w) {
  return {{x, top + kStandUp}, w};
}

LevelCourse level1() {
  LevelCourse c;
  c.number = 1;
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 13, 0), span(14.2f, 32, 0)};
  c.gaps = {gap(13, 14.2f, 0)};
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
  c.blocks = {span(-3, 10, 0), span(11.3f, 20, 0), span(21.4f, 27, 0.4f), span(27, 42, 0)};
  c.gaps = {gap(10, 11.3f, 0), gap(20, 21.4f, 0)};
  c.pickups = {weapon(2, 0, 0), coin(6, 0),  coin(15, 0),
               heart(24, 0.4f), coin(33, 0), weapon(30, 0, 1)};
  c.enemies = {enemy(17, 0, 0), enemy(37, 0, 0)};
  c.finish_x = 40.0f;
  return c;
}

LevelCourse level3() {
  LevelCourse c;
  c.number = 3;
  c.sky = {0.93f, 0.74f, 0.55f, 1.0f};
  c.ground = {0.55f, 0.38f, 0.24f, 1.0f};
  c.grass = {0.78f, 0.62f, 0.3f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 9, 0), span(10.4f, 18, 0), span(19.5f, 30, 0), span(31.5f, 48, 0)};
  c.gaps = {gap(9, 10.4f, 0), gap(18, 19.5f, 0), gap(30, 31.5f, 0)};
  // A slow bar turning over the middle run: duck under it or wait for it.
  c.bars = {{{24.0f, 2.6f}, {3.2f, 0.3f}, 40.0f}};
  c.pickups = {weapon(2, 0, 1), coin(6, 0),  coin(14, 0),     heart(22, 0),
               coin(27, 0),     coin(36, 0), weapon(35, 0, 2)};
  c.enemies = {enemy(15, 0, 0), enemy(28, 0, 1), enemy(42, 0, 0)};
  c.finish_x = 46.0f;
  return c;
}

LevelCourse level4() {
  LevelCourse c;
  c.number = 4;
  c.sky = {0.38f, 0.46f, 0.66f, 1.0f};
  c.ground = {0.32f, 0.3f, 0.36f, 1.0f};
  c.grass = {0.36f, 0.52f, 0.4f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 8, 0),        span(9.5f, 16, 0),  span(17.6f, 24, 0.4f),
              span(25.6f, 34, 0.4f), span(35.6f, 44, 0), span(45.6f, 58, 0)};
  c.gaps = {gap(8, 9.5f, 0), gap(16, 17.6f, 0), gap(24, 25.6f, 0.4f), gap(34, 35.6f, 0.4f),
            gap(44, 45.6f, 0)};
  c.bars = {{{12.8f, 2.4f}, {3.0f, 0.3f}, 55.0f}, {{40.0f, 2.4f}, {3.6f, 0.3f}, -60.0f}};
  c.pickups = {weapon(2, 0, 1),  coin(5, 0),   heart(20, 0.4f), coin(29, 0.4f),
               weapon(38, 0, 2), heart(48, 0), coin(52, 0)};
  c.enemies = {enemy(14, 0, 0), enemy(22, 0.4f, 1), enemy(31, 0.4f, 2), enemy(50, 0, 1)};
  c.finish_x = 56.0f;
  return c;
}

LevelCourse level5() {
  LevelCourse c;
  c.number = 5;
  c.sky = {0.22f, 0.2f, 0.32f, 1.0f};
  c.ground = {0.26f, 0.22f, 0.26f, 1.0f};
  c.grass = {0.52f, 0.3f, 0.5f, 1.0f};
  c.player_start = {0.0f, kStandUp};
  c.blocks = {span(-3, 7, 0),     span(8.6f, 14, 0),  span(15.7f, 21, 0.5f), span(22.7f, 30, 0.5f),
              span(31.7f, 38, 0), span(39.8f, 46, 0), span(47.8f, 56, 0.4f), span(57.8f, 70, 0)};
  c.gaps = {gap(7, 8.6f, 0),   gap(14, 15.7f, 0), gap(21, 22.7f, 0.5f), gap(30, 31.7f, 0.5f),
            gap(38, 39.8f, 0), gap(46, 47.8f, 0), gap(56, 57.8f, 0.4f)};
  c.bars = {{{11.3f, 2.4f}, {3.0f, 0.3f}, 70.0f},
            {{26.3f, 2.6f}, {3.6f, 0.3f}, -65.0f},
            {{51.9f, 2.5f}, {3.6f, 0.3f}, 80.0f}};
  c.pickups = {weapon(2, 0, 2), coin(5, 0),     heart(18, 0.5f), coin(27, 0.5f),
               heart(42, 0),    coin(50, 0.4f), heart(60, 0),    coin(64, 0)};
  c.enemies = {enemy(12, 0, 1), enemy(19, 0.5f, 0), enemy(28, 0.5f, 2), enemy(35, 0, 1),
               enemy(44, 0, 2), enemy(54, 0.4f, 1), enemy(65, 0, 2)};
  c.finish_x = 68.0f;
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
