#pragma once
// One limb segment of a ragdoll: bleeds on hits, goes limp, tears, holds a stuck blade.
#include "bodies/body_segment.h"
#include "engine/physics/joint.h"

class JointBehaviour : public body_segment {
 public:
  engine::Ref<engine::HingeJoint> joint;
  bool can_balance_disabled = true;

  void bullet_call(float pushForce, engine::Vec2 bulletPosition) override;
  void Attack_Hit(float pushForce, engine::Vec2 bulletPosition) override;
  /// Drench from an explosion; with break_Joints the hinge is torn as well.
  void Apply_Blood(bool break_Joints);

  void start() override;
  void on_trigger_exit(engine::Collider& other) override;
  void on_joint_break(engine::Joint& broken) override;

 private:
  [[nodiscard]] bool is_vital() const override;
  void Apply_Blood_WeoponHit(engine::Vec2 p) override;
  [[nodiscard]] bool is_limb_part() const;
};
