#pragma once
// Keeps one body segment turned towards a target angle; removing it makes the segment limp.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

class Balance : public engine::Component {
 public:
  float targetRotation = 0.0f;  // editor; rewritten by the walk cycle and aiming
  engine::Ref<engine::Rigidbody> rb;
  float force = 0.0f;  // editor: fraction of the remaining angle closed per second

  /// Shortest signed turn from `from` to `to`, in (-180, 180].
  [[nodiscard]] static float shortest_turn(float from, float to);

  void start() override;
  void fixed_update() override;
};
