#pragma once
// What every ragdoll segment does alike: bleeding on hits and wall knocks, holding a stuck
// blade, passing menu actions and clothing on to its body.
#include "bodies/item.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class Body_Controller;
class Joint_Splat_Controller;
class Balance;
class sword_part;

class body_segment : public item {
 public:
  float Hit_Force = 500.0f;     // editor
  float Blooded_Force = 25.0f;  // editor
  int body_Part = 0;
  bool wearing_a_shield = false;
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

  void start() override;
  void on_collision_enter(const engine::Collision& collision) override;

 protected:
  /// Shows one more splat near p; true when that drenched the segment now.
  bool drench(engine::Vec2 p);
  /// Drenches the segment at once (an explosion), if it is not already.
  void soak();
  /// Pushes the segment away from `from`.
  void push_from(engine::Vec2 from, float pushForce);
  /// A blade leaving the segment's trigger lets go; true when `tag` was a held blade's.
  bool release_blade_on_exit(const std::string& tag);
  /// A head or chest: drenching it costs the body its balance.
  [[nodiscard]] virtual bool is_vital() const = 0;
  virtual void Apply_Blood_WeoponHit(engine::Vec2 p) = 0;

 private:
  void Reaction_To_Wall(const engine::Collision& collision);
};
