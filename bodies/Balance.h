#pragma once
// Keeps one body segment turned towards a target angle; removing it makes the segment limp.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

class Balance : public engine::Component {
 public:
  float targetRotation = 0.0f;  // editor; once started, change it through set_target
  engine::Ref<engine::Rigidbody> rb;
  float force = 0.0f;  // editor: fraction of the remaining angle closed per second

  /// Shortest signed turn from `from` to `to`, in (-180, 180].
  [[nodiscard]] static float shortest_turn(float from, float to);

  /// New target angle (the walk cycle and aiming); the body turns towards it from the next step.
  void set_target(float deg);

  // The physics step turns the body (a rotation hold on it): no per-step hook here.
  void start() override;
  void on_enable() override;
  void on_disable() override;
};
