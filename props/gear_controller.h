#pragma once
// A machine built from several bodies: placing it makes all its parts physical, the collision
// toggle switches its solid parts, contacts knock, and deleting or bombing it takes it away.
#include <vector>

#include "bodies/item.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class gear_controller : public item {
 public:
  std::vector<engine::Ref<engine::Rigidbody>> otherRB;     // editor: the other parts' bodies
  std::vector<engine::Ref<engine::Collider>> sprite_Coll;  // editor: switched by the toggle
  std::vector<engine::Ref<engine::Collider>> coll;         // editor: always on once placed
  engine::AudioClip touch_Sound;                           // editor (may be absent)
  engine::Ref<props_controller> controller;
  float sounds_gap = 0.2f;  // editor
  float tmp_sound_timer = 0.0f;

  void set_Prop(props_controller* controll) override;
  void item_Bombed() override;
  void item_Delete() override;
  void item_DisableColl() override;
  /// Takes the machine out through its controller.
  void Break_Prop();

  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;

 protected:
  /// The unit x axis turned by the machine's rotation; a mirroring scale leaves it alone.
  [[nodiscard]] engine::Vec2 drive_direction() const;
};
