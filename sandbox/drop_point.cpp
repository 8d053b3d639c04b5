/*
 * Finds a place for a dragged object outside the static wall shapes. open_at is the one test of a
 * point; the area version of open_drop_point tries it on widening rings, and the versions taking a
 * controller feed it that controller's walls. drop_follow::place builds on both and remembers its
 * last place between calls.
 */
#include "sandbox/drop_point.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "sandbox/cam_controll.h"

namespace {

bool open_at(const engine::Physics& physics, engine::Vec2 p, const drop_area& area, float c) {
  // Only p itself must lie in the area; the four probes around it are tested against static shapes
  // alone.
  if (p.x < area.left || p.x > area.right || p.y < area.down || p.y > area.up) return false;
  const engine::Vec2 probes[] = {p, p + engine::Vec2{-c, 0.0f}, p + engine::Vec2{c, 0.0f},
                                 p + engine::Vec2{0.0f, -c}, p + engine::Vec2{0.0f, c}};
  for (engine::Vec2 q : probes)
    if (physics.inside_static(q)) return false;
  return true;
}

}  // namespace

engine::Vec2 open_drop_point(engine::Vec2 p, const drop_area& area, float clearance) {
  const engine::Physics& physics = engine::physics();
  if (open_at(physics, p, area, clearance)) return p;
  if (!(area.right > area.left) || !(area.up > area.down)) return p;
  constexpr float kRing = 0.25f;
  constexpr int kDirections = 24;
  const float reach = std::hypot(area.right - area.left, area.up - area.down);
  // An area of 30 by 40 has a diagonal of 50 and gets 201 rings, enough to pass its farthest
  // corner from any p inside it.
  const int rings = static_cast<int>(std::min(reach / kRing, 4000.0f)) + 1;
  for (int r = 1; r <= rings; ++r) {
    const float radius = kRing * static_cast<float>(r);
    // Straight up first: a thing let go in a floor comes out on top of it.
    for (int k = 0; k < kDirections; ++k) {
      const float a = 1.5707964f + 6.2831855f * static_cast<float>(k) / kDirections;
      const engine::Vec2 q = p + engine::Vec2{std::cos(a), std::sin(a)} * radius;
      if (open_at(physics, q, area, clearance)) return q;
    }
  }
  return p;
}

engine::Vec2 open_drop_point(const cam_controll* cam, engine::Vec2 p, float clearance) {
  if (!cam || !(cam->wall_Right > cam->wall_Left) || !(cam->wall_Up > cam->wall_Down)) return p;
  return open_drop_point(p, {cam->wall_Left, cam->wall_Right, cam->wall_Down, cam->wall_Up},
                         clearance);
}

bool drop_point_open(const cam_controll* cam, engine::Vec2 p, float clearance) {
  if (!cam || !(cam->wall_Right > cam->wall_Left) || !(cam->wall_Up > cam->wall_Down)) return true;
  return open_at(engine::physics(), p,
                 {cam->wall_Left, cam->wall_Right, cam->wall_Down, cam->wall_Up}, clearance);
}

engine::Vec2 drop_follow::place(const cam_controll* cam, engine::Vec2 p, float clearance) {
  if (drop_point_open(cam, p, clearance)) {
    open_pos_ = p;
    has_open_ = true;
  } else if (!has_open_) {
    // The ring search runs at most once per hold. After that a pointer in a wall leaves the object
    // where it was: open at x 4, then 5 inside a wall, stays at 4. Without reset() a new hold
    // could begin at the previous hold's place.
    open_pos_ = open_drop_point(cam, p, clearance);
    has_open_ = true;
  }
  return open_pos_;
}
