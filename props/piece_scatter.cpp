/*
 * On start, turns the away offset by the piece's rotation and kicks it that way; a zero offset
 * gives no kick.
 */
#include "props/piece_scatter.h"

#include <cmath>

#include "engine/core/object.h"

void piece_scatter::start() {
  engine::Rigidbody* body = rb.get();
  const float len = away.length();
  if (!body || len <= 0.0f) return;
  const float a = object().rotation() * 3.14159265f / 180.0f;
  const engine::Vec2 d{(away.x * std::cos(a) - away.y * std::sin(a)) / len,
                       (away.x * std::sin(a) + away.y * std::cos(a)) / len};
  // Adds to the velocity the piece already has, with an extra upward half of speed.
  body->set_velocity(body->velocity() + d * speed + engine::Vec2{0.0f, speed * 0.5f});
  body->set_angular_velocity(away.x >= 0.0f ? -spin : spin);
}
