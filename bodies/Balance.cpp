/*
 * Passes the target angle and force to the body's rotation hold on start, enable and target
 * change, and releases the hold on disable.
 */
#include "bodies/Balance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

float Balance::shortest_turn(float from, float to) {
  float d = to - from;
  // Floor wraps negative differences too: 170 to -170 gives -340, then 20.
  d -= 360.0f * std::floor(d / 360.0f);
  d = std::clamp(d, 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

void Balance::start() {
  rb = get_component<engine::Rigidbody>();
  if (engine::Rigidbody* body = rb.get()) body->hold_rotation(targetRotation, force);
}

void Balance::on_enable() {
  if (engine::Rigidbody* body = rb.get()) body->hold_rotation(targetRotation, force);
}

void Balance::on_disable() {
  if (engine::Rigidbody* body = rb.get()) body->release_rotation();
}

void Balance::set_target(float deg) {
  targetRotation = deg;
  engine::Rigidbody* body = rb.get();
  if (body && is_active_and_enabled()) body->hold_rotation(targetRotation, force);
}
