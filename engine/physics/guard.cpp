#include "engine/physics/guard.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_impl.h"

namespace engine {

namespace {

bool finite(b2Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Why the body has to go, or nullptr when it is fine.
const char* fault_of(const b2Body& b, const WorldBounds& bounds) {
  if (!finite(b.GetPosition()) || !std::isfinite(b.GetAngle())) return "its pose is not finite";
  if (!finite(b.GetLinearVelocity()) || !std::isfinite(b.GetAngularVelocity()))
    return "its speed is not finite";
  if (!bounds.contains(from_b2(b.GetPosition()))) return "it left the world's bounds";
  return nullptr;
}

}  // namespace

WorldBounds world_bounds(Physics& physics) {
  return physics.impl().guard.bounds;
}

void set_world_bounds(Physics& physics, WorldBounds bounds) {
  const bool usable = std::isfinite(bounds.min.x) && std::isfinite(bounds.min.y) &&
                      std::isfinite(bounds.max.x) && std::isfinite(bounds.max.y) &&
                      bounds.min.x < bounds.max.x && bounds.min.y < bounds.max.y;
  if (usable) physics.impl().guard.bounds = bounds;
}

void RunawayGuard::check(Physics::Impl& w) {
  lost_.clear();
  for (const Physics::Impl::BodySlot& s : w.bodies)
    if (s.body->GetType() != b2_staticBody && fault_of(*s.body, bounds)) lost_.push_back(s.rb);
  for (Rigidbody* rb : lost_) {
    // An earlier removal in this list may have taken this body's object along already.
    if (!rb->native()) continue;
    Object& o = rb->object();
    const b2Body& b = *rb->native();
    log_warning("physics: removed ", o.path(), " because ", fault_of(b, bounds), " (at ",
                b.GetPosition().x, ", ", b.GetPosition().y, ")");
    // Out of the world now, so the rest of this frame's steps never see it; gone at its end.
    o.set_active(false);
    destroy(o);
  }
  lost_.clear();
}

}  // namespace engine
