#pragma once
// The plain Box2D side of the benchmarks: copies of the game's bodies and hinges in a world
// of their own, and the game's balances and joint-break checks as plain loops over them.
#include <box2d/box2d.h>

#include <vector>

namespace bench {

/// A copy of `b` in `world`: type, pose, speed, damping, fixed rotation, fixtures with their
/// filters, and the same mass. A non-zero `group` keeps one ragdoll's parts apart, as the
/// game's contact filter does.
b2Body* copy_body(b2World& world, const b2Body& b, int group = 0);

/// A copy of the hinge `j` between two copied bodies.
b2Joint* copy_hinge(b2World& world, const b2RevoluteJoint& j, b2Body* a, b2Body* b);

/// A balanced body: turned towards `target` (degrees) by the share `force` a second closes,
/// through its speed for one step, as the game's hold does.
struct RawHold {
  b2Body* body = nullptr;
  float target = 0.0f, force = 0.0f;
  float w = 0.0f;  // the turn given this step, taken back after it
};

/// A hinge that breaks above a reaction force (squared).
struct RawBreak {
  b2Joint* joint = nullptr;
  float limit_sq = 0.0f;
};

/// The hold's turn for a step of dt, set as the body's speed; `settle` takes it back after.
void turn(RawHold& h, float dt);
inline void settle(RawHold& h) {
  h.body->SetAngularVelocity(h.body->GetAngularVelocity() - h.w);
}

/// The hinges over their limit after a step of dt.
int over_limit(const std::vector<RawBreak>& breaks, float dt);

/// One step of a raw world: the holds' turns, Box2D's step (8 and 3 iterations, as the
/// game's), the turns taken back, and the break checks. Returns the joints over their limit.
int raw_step(b2World& world, float dt, std::vector<RawHold>& holds,
             const std::vector<RawBreak>& breaks);

}  // namespace bench
