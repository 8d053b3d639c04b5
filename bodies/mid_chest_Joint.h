#pragma once
// The middle torso of a ragdoll: the body's reference point, always vital, never limp alone.
#include "bodies/body_segment.h"

class enemy_behaviour;

class mid_chest_Joint : public body_segment {
 public:
  mid_chest_Joint() {
    Blooded_Force = 7.0f;
    body_Part = 1;
  }

  engine::Ref<enemy_behaviour> enemyBehaviour;  // editor

  void bullet_call(float pushForce, engine::Vec2 bulletPosition) override;
  void Attack_Hit(float pushForce, engine::Vec2 bulletPosition) override;
  /// Drench from an explosion; break_Joints plays the body's tear effect.
  void Apply_Blood(bool break_Joints);

  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  [[nodiscard]] bool is_vital() const override { return true; }
  void Apply_Blood_WeoponHit(engine::Vec2 p) override;
};
