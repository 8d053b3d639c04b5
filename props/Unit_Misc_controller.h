#pragma once
// One piece of a breakable prop: waits inactive inside it, becomes a prop of its own when the
// prop breaks, and is destroyed with its break sound by a further hard impact or a blast.
#include "bodies/item.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class Unit_Misc_controller : public item {
 public:
  engine::Ref<engine::Collider> sprite_Coll;  // editor: the solid shape, switched by the toggle
  engine::Ref<engine::Collider> coll;         // editor: stays on through the toggle
  float BreakForce = 10.0f;                   // impact speed that destroys the piece
  engine::AudioClip break_Sound;              // editor, may be empty
  engine::AudioClip touch_Sound;              // editor, may be empty
  engine::Ref<props_controller> controller;
  float sounds_gap = 0.1f;
  float tmp_sound_timer = 0.0f;
  /// Set by the first break: later contacts of the same step find the piece gone.
  bool is_broken = false;

  void set_Prop(props_controller* controll) override;
  void item_Bombed() override;
  void item_Delete() override;
  void item_DisableColl() override;

  /// Plays the break sound and leaves the registry and the scene.
  void Break_Prop();

  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;
};
