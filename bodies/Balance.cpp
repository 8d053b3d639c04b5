#include "bodies/Balance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

float Balance::shortest_turn(float from, float to) {
  float d = to - from;
  d -= 360.0f * std::floor(d / 360.0f);
  d = std::clamp(d, 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

void Balance::start() {
  rb = get_component<engine::Rigidbody>();
}

void Balance::fixed_update() {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  float r = body->rotation();
  float d = shortest_turn(r, targetRotation);
  float s = std::clamp(force * engine::time().fixed_delta_time(), 0.0f, 1.0f);
  body->move_rotation(r + d * s);
}
