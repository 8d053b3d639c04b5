#pragma once
// Spawner and registry of livings (ragdoll bodies) in a play scene, and keeper of the scene
// data the bodies share: their sound source, the splat parent and the walls.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "sandbox/drop_point.h"

class Body_Controller;

class livings_controller : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> music;     // editor
  engine::Ref<engine::Object> Splat_Parents;  // editor
  /// The decal livings leave on walls and the floor, so a loaded scene can put its decals back.
  std::shared_ptr<const engine::Template> Splat_Template;
  std::vector<std::shared_ptr<const engine::Template>> Livings_Templates;  // editor
  bool is_Level_Mode = false;                                              // editor
  std::vector<engine::Ref<Body_Controller>> Livings;
  engine::Ref<Body_Controller> on_Hold_Living;
  bool update_Tmp_Living_Pos = false;
  std::vector<engine::Ref<engine::Object>> Walls;  // editor: horizontal surfaces first

  /// Spawns a copy of a living template at the pointer and holds it there.
  void new_Living_Drag_Begin(int index);
  /// Sets up and registers the held living.
  void living_Drag_Released();
  /// Destroys the held living.
  void living_Drag_Canceled();
  void Destroy_Living(Body_Controller* living);
  /// Destroys every registered living; inert in level mode.
  void Destroy_All();
  /// Takes back the newest living when `count` matches the registry.
  bool Return_Living(int count);
  /// Replaces the player's body (registry position 0) by a new one at deathPos.
  Body_Controller* Revive_New_Living(int living_type, engine::Vec2 deathPos);
  /// Wall nearest to a point: horizontal walls by height, vertical walls by x.
  [[nodiscard]] engine::Object* get_Nearest_Wall(engine::Vec2 vv) const;
  /// Blast on the livings in reach (every living for type -1).
  void apply_Bomb(int type, engine::Vec2 bomb_pos, float dist);

  void fixed_update() override;
  /// A new object held from the side bar follows the pointer every frame, also while the
  /// game is stopped, so it lands where it is let go.
  void update() override;
  /// The registry's size (dead entries included, as the list holds them).
  void dump_fields(engine::DumpFields& out) const override;

 private:
  void follow_pointer();
  drop_follow held_drop_;
  /// Spawns a living template as a child of this controller; nullptr for a bad index.
  Body_Controller* spawn_living(int index, engine::Vec2 p);
};
