#pragma once
// Spawner and registry of props. So far only its class-wide blast push and the fields the
// livings controller and the bodies reach.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"

class item;
class livings_controller;

class props_controller : public engine::Component {
 public:
  engine::Ref<livings_controller> livings;  // editor
  std::vector<engine::Ref<item>> props;
  engine::Ref<item> on_Hold_Prop;
  bool update_Tmp_Prop_Pos = false;
  std::shared_ptr<const engine::Template> BombEffect;         // editor
  std::shared_ptr<const engine::Template> AtomicBomb_Effect;  // editor
  float bombEffect_ground_Y = 0.0f;                           // editor
  float bombEffect_Top_Y = 0.0f;                              // editor
  float bombEffect_Left_X = 0.0f;                             // editor
  float bombEffect_Right_X = 0.0f;                            // editor
  float bombEffect_angle = 0.0f;

  /// Unregisters and destroys one prop.
  void Destroy_Prop(item* pr);

  // The blast (props_controller_blast.cpp).
  /// Blast effect on the nearest wall (or the atomic one), then push and bomb every prop in
  /// reach but the explosive itself.
  void do_Bomb_Effect(int bomb_Type, float Kill_Raduis, engine::Vec2 pos, item* bomb_item);
  /// Where the blast effect goes on wall `other`; also sets bombEffect_angle.
  engine::Vec2 get_BombEffect_Pos(engine::Object* other, engine::Vec2 bombPos);
  /// Push factor of a bomb type: -1 atomic, 0 to 3 ranged, anything else as type 0.
  [[nodiscard]] static float bomb_push_factor(int bomb_type);
  /// Blast push on one body: a force away from the bomb, growing with the distance.
  static void Apply_Bomb_Push(engine::Rigidbody* rb, engine::Vec2 bomb_Pos, int bomb_type);
};
