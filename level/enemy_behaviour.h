#pragma once
// Drives one enemy ragdoll: notices the player through its chest's detection trigger, walks
// up to it, aims at it and fires on a fixed rhythm; stops for good when it dies, and while
// the player is dead.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class Body_Controller;
class livings_controller;

class enemy_behaviour : public engine::Component {
 public:
  engine::Ref<Body_Controller> body;  // scene
  float min_dist_player = 1.0f;       // scene: walks while at least this far
  float min_attack_dist = 2.0f;       // scene: fights while at most this far
  float attack_delay = 1.0f;          // scene
  float speed = 10.0f;                // scene: distance per second
  float aim_at_player_delay = 0.2f;   // scene
  bool attacking_player = false;
  bool dead_ = false;
  float tmp_attack_timer = 0.0f;
  int direction = -1;  // scene
  float tmp_aim_counter = 0.0f;
  float angle = 0.0f;       // scene
  float plusAngle = 90.0f;  // scene

  /// Sets the body up for level mode and listens for its death.
  void Set_Enemy(livings_controller* liv);
  void enemy_dead() { dead_ = true; }
  /// A trigger overlap with the enemy's chest began.
  virtual void Tigger_(engine::Collider& other);
  /// A collider tagged "body" left the enemy's chest.
  virtual void Tigger_Exit(engine::Collider& other);
  /// Aims the hand from `that_Pos` at `P_pos`.
  void apply_hand_rotation(engine::Vec2 P_pos, engine::Vec2 that_Pos);

  void on_enable() override;
  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;

 private:
  bool aimed_once_ = false;  // the weapon was made an enemy's at the first enable
  [[nodiscard]] float hand_angle(engine::Vec2 P_pos, engine::Vec2 that_Pos) const;
};
