#pragma once
// The middle torso of a ragdoll: the body's reference point, always vital, never limp alone.
#include "bodies/item.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class Body_Controller;
class Joint_Splat_Controller;
class Balance;
class sword_part;
class enemy_behaviour;

class mid_chest_Joint : public item {
 public:
  float Hit_Force = 500.0f;                     // editor
  engine::Ref<enemy_behaviour> enemyBehaviour;  // editor
  float Blooded_Force = 7.0f;                   // editor
  bool wearing_a_shield = false;
  int body_Part = 1;
  engine::Ref<Body_Controller> controller;             // editor
  engine::Ref<Joint_Splat_Controller> Joint_splatter;  // editor
  engine::Ref<Balance> bl;
  engine::Ref<engine::BoxCollider> coll;
  bool print_Impulse = false;  // editor
  bool fully_Blooded = false;
  bool some_Sword_fixed = false;
  engine::Ref<sword_part> fixed_sword;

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

  void Enable_Collision();
  void disable_balance();
  [[nodiscard]] Balance* get_Balance() const;
  void Apply_Blood(bool break_Joints);

  void start() override;
  void on_collision_enter(const engine::Collision& collision) override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  bool drench(engine::Vec2 p);
  void Apply_Blood_WeoponHit(engine::Vec2 p);
  void Reaction_To_Wall(const engine::Collision& collision);
};
