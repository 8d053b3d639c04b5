#pragma once
// One limb segment of a ragdoll: bleeds on hits, goes limp, tears, holds a stuck blade.
#include "bodies/item.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"

class Body_Controller;
class Joint_Splat_Controller;
class Balance;
class sword_part;

class JointBehaviour : public item {
 public:
  engine::Ref<engine::HingeJoint> joint;
  int body_Part = 0;
  float Hit_Force = 500.0f;                            // editor
  float Blooded_Force = 25.0f;                         // editor
  engine::Ref<Body_Controller> controller;             // editor
  engine::Ref<Joint_Splat_Controller> Joint_splatter;  // editor
  engine::Ref<Balance> bl;
  engine::Ref<engine::BoxCollider> coll;
  bool some_Sword_fixed = false;
  bool can_balance_disabled = true;
  engine::Ref<sword_part> fixed_sword;
  bool print_Impulse = false;  // editor
  bool wearing_a_shield = false;
  bool fully_Blooded = false;

  void sword_call(const engine::AudioClip& sound, engine::Vec2 nearest_Pos,
                  sword_part* contr) override;
  void sword_attack(const engine::AudioClip& sound, engine::Vec2 nearest_Pos) override;
  void bullet_call(float pushForce, engine::Vec2 bulletPosition) override;
  void Attack_Hit(float pushForce, engine::Vec2 bulletPosition) override;
  bool check_if_belong_to_controller(Body_Controller* that) override;
  void item_Delete() override;
  void item_Activate() override;
  void item_walk() override;
  /// Passes the clothing to the body with this segment's part.
  bool Apply_Clothes(engine::Object* clotheSprite, int type, bool is_Shield) override;
  void dump_fields(engine::DumpFields& out) const override;

  /// Makes the segment physical: dynamic body, collider on.
  void Enable_Collision();
  /// Removes the segment's balance: it goes limp.
  void disable_balance();
  [[nodiscard]] Balance* get_Balance() const;
  /// Drench from an explosion; with break_Joints the hinge is torn as well.
  void Apply_Blood(bool break_Joints);

  void start() override;
  void on_collision_enter(const engine::Collision& collision) override;
  void on_trigger_exit(engine::Collider& other) override;
  void on_joint_break(engine::Joint& broken) override;

 private:
  /// Shows one more splat near p; true when that drenched the segment now.
  bool drench(engine::Vec2 p);
  void Apply_Blood_WeoponHit(engine::Vec2 p);
  void Reaction_To_Wall(const engine::Collision& collision);
  void release_fixed_sword();
  [[nodiscard]] bool is_limb_part() const;
};
