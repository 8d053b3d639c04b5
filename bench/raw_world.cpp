/*
 * Rebuilds bodies and revolute joints in a second b2World from the originals' getters, then steps
 * it with plain loops. In raw_step, turn sets each hold's spin, the world steps, settle subtracts
 * that spin, and over_limit reads the joint forces the step left. RawHold::w carries the spin from
 * turn to settle, so the two must bracket the same Step.
 */
#include "bench/raw_world.h"

#include <algorithm>

#include "bodies/Balance.h"
#include "engine/core/math.h"

namespace bench {

b2Body* copy_body(b2World& world, const b2Body& b, int group) {
  b2BodyDef bd;
  bd.type = b.GetType();
  bd.position = b.GetPosition();
  bd.angle = b.GetAngle();
  bd.linearVelocity = b.GetLinearVelocity();
  bd.angularVelocity = b.GetAngularVelocity();
  bd.linearDamping = b.GetLinearDamping();
  bd.angularDamping = b.GetAngularDamping();
  bd.gravityScale = b.GetGravityScale();
  bd.fixedRotation = b.IsFixedRotation();
  bd.awake = b.IsAwake();
  b2Body* c = world.CreateBody(&bd);
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
    b2FixtureDef fd;
    fd.shape = f->GetShape();
    fd.density = f->GetDensity();
    fd.friction = f->GetFriction();
    fd.restitution = f->GetRestitution();
    fd.isSensor = f->IsSensor();
    fd.filter = f->GetFilterData();
    // A group already set on the source fixture wins; only zero is replaced. In Box2D, fixtures
    // sharing a negative group never collide, while a positive one makes them always collide.
    if (group != 0 && fd.filter.groupIndex == 0) fd.filter.groupIndex = static_cast<int16>(group);
    c->CreateFixture(&fd);
  }
  // The game sets masses of its own; densities alone would give other ones.
  if (b.GetType() == b2_dynamicBody) {
    // Must follow the fixture loop, since CreateFixture recomputes the mass from the densities.
    b2MassData md;
    b.GetMassData(&md);
    c->SetMassData(&md);
  }
  return c;
}

b2Joint* copy_hinge(b2World& world, const b2RevoluteJoint& j, b2Body* a, b2Body* b) {
  b2RevoluteJointDef def;
  // Keep the order of j's own bodies: the anchors are local to each, and the reference angle is
  // B's minus A's.
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = j.GetLocalAnchorA();
  def.localAnchorB = j.GetLocalAnchorB();
  def.referenceAngle = j.GetReferenceAngle();
  def.enableLimit = j.IsLimitEnabled();
  def.lowerAngle = j.GetLowerLimit();
  def.upperAngle = j.GetUpperLimit();
  def.collideConnected = j.GetCollideConnected();
  return world.CreateJoint(&def);
}

void turn(RawHold& h, float dt) {
  const float d = Balance::shortest_turn(h.body->GetAngle() * engine::kRad2Deg, h.target);
  // With 90 degrees left, force 6 and dt 1/60, the share is 0.1: 9 degrees this step, or 540 a
  // second, stored in radians. The clamp prevents overshoot; dt must not be zero.
  h.w = d * std::clamp(h.force * dt, 0.0f, 1.0f) * engine::kDeg2Rad / dt;
  // Aimed past the step's angular damping so that the turn lands, as the game's does.
  h.body->SetAngularVelocity(h.w * (1.0f + dt * h.body->GetAngularDamping()));
  h.body->SetAwake(true);
}

int over_limit(const std::vector<RawBreak>& breaks, float dt) {
  // Box2D turns the last step's impulse into a force with this, so dt must match that step.
  const float inv = 1.0f / dt;
  int over = 0;
  for (const RawBreak& b : breaks)
    if (b.joint->GetReactionForce(inv).LengthSquared() > b.limit_sq) ++over;
  return over;
}

int raw_step(b2World& world, float dt, std::vector<RawHold>& holds,
             const std::vector<RawBreak>& breaks) {
  for (RawHold& h : holds) turn(h, dt);
  world.Step(dt, 8, 3);
  for (RawHold& h : holds) settle(h);
  return over_limit(breaks, dt);
}

}  // namespace bench
