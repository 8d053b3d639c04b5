#pragma once
// Switches off collisions among an object's own colliders, and against objects tagged
// "Player" once they touch.
#include "engine/core/component.h"

class IgnoreCollision : public engine::Component {
 public:
  void start() override;
  void on_collision_enter(const engine::Collision& collision) override;
};
