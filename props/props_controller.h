#pragma once
// Spawner and registry of props: a drag from the side bar spawns a held prop that follows the
// pointer, a release in the scene registers it and turns its physics on, and the registry is
// what return, delete and clear walk. Also the class-wide blast push.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "sandbox/drop_point.h"

class item;
class livings_controller;

class props_controller : public engine::Component {
 public:
  using TemplateList = std::vector<std::shared_ptr<const engine::Template>>;

  engine::Ref<livings_controller> livings;  // editor
  TemplateList Swords_Templates;            // editor
  TemplateList Guns_Templates;              // editor
  TemplateList Misc_Templates;              // editor
  TemplateList Machinery_Templates;         // editor
  TemplateList Clothes_Templates;           // editor
  std::vector<engine::Ref<item>> props;
  engine::Ref<item> on_Hold_Prop;
  bool update_Tmp_Prop_Pos = false;
  TemplateList Bombs_Templates;                               // editor
  std::shared_ptr<const engine::Template> BombEffect;         // editor
  std::shared_ptr<const engine::Template> AtomicBomb_Effect;  // editor
  float bombEffect_ground_Y = 0.0f;                           // editor
  float bombEffect_Top_Y = 0.0f;                              // editor
  float bombEffect_Left_X = 0.0f;                             // editor
  float bombEffect_Right_X = 0.0f;                            // editor
  float bombEffect_angle = 0.0f;

  // Spawn a copy of the template of that index at the pointer and hold it there.
  void new_Explosive(int index);
  void new_Sword(int index);
  void new_Gun(int index);
  void new_Misc(int index);
  void new_Machinery(int index);
  void new_Clothes(int index);
  /// Registers the held prop and turns its physics on.
  void prop_Drag_Released();
  /// Destroys the held prop.
  void prop_Drag_Canceled();
  /// Takes back the newest prop when `count` matches the registry; a dead newest entry is
  /// dropped and answered with false.
  bool Return_Explosive(int count);
  /// Destroys every registered prop that still exists.
  void Destroy_All();
  /// Unregisters and destroys one prop.
  void Destroy_Prop(item* pr);
  /// Releases a piece of a broken prop into the scene as a registered prop.
  void Add_Unit_Prop(item* unit);

  void fixed_update() override;
  /// A new object held from the side bar follows the pointer every frame, also while the
  /// game is stopped, so it lands where it is let go.
  void update() override;
  void dump_fields(engine::DumpFields& out) const override;

  // The blast (props_controller_blast.cpp).
  /// Blast effect on the nearest wall (or the atomic one), then push and bomb every prop in
  /// reach but the explosive itself.
  void do_Bomb_Effect(int bomb_Type, float Kill_Raduis, engine::Vec2 pos, item* bomb_item);
  /// Where the blast effect goes on wall `other`; also sets bombEffect_angle.
  engine::Vec2 get_BombEffect_Pos(engine::Object* other, engine::Vec2 bombPos);
  /// Push factor of a bomb type: -1 atomic, 0 to 3 ranged, anything else as type 0.
  [[nodiscard]] static float bomb_push_factor(int bomb_type);
  /// Most speed (m/s) a blast of the type adds to a body in one push. It grows with the push
  /// factor, so a stronger type pushes harder at every distance, and stays well under the
  /// solver's speed limit (2 units a step of 0.02 s), so far bodies do not flood it.
  [[nodiscard]] static float bomb_push_cap(int bomb_type);
  /// Blast push on one body: a force away from the bomb, growing with the distance.
  static void Apply_Bomb_Push(engine::Rigidbody* rb, engine::Vec2 bomb_Pos, int bomb_type);

 private:
  void follow_pointer();
  drop_follow held_drop_;
  void hold_new(const TemplateList& list, int index, const char* kind);
};
