#pragma once
// A breakable prop: it shatters into the pieces prepared inside it when it hits or is hit
// hard enough, or when a blast reaches it.
#include <vector>

#include "bodies/item.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class Unit_Misc_controller;

class misc_controller : public item {
 public:
  engine::Ref<engine::Collider> sprite_Coll;  // editor: the solid shape, switched by the toggle
  engine::Ref<engine::Collider> coll;         // editor: stays on through the toggle
  float BreakForce = 10.0f;                   // impact speed at or above which it breaks
  engine::AudioClip break_Sound;              // editor, may be empty
  engine::AudioClip touch_Sound;              // editor, may be empty
  std::vector<engine::Ref<Unit_Misc_controller>> Object_units;  // editor: inactive children
  engine::Ref<props_controller> controller;
  float sounds_gap = 0.2f;
  float tmp_sound_timer = 0.0f;
  /// Set by the first break: a blast and several contacts in one step release the pieces
  /// once.
  bool is_broken = false;

  void set_Prop(props_controller* controll) override;
  void item_Bombed() override;
  /// Removes the prop whole: no pieces are released.
  void item_Delete() override;
  void item_DisableColl() override;

  /// Plays the break sound, releases the pieces as props and leaves.
  void Break_Prop();

  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;
};
