#pragma once
// What a prop built from one body shares with its kind: placing it turns its physics on, the
// collision toggle switches its solid shape, contacts knock, and deleting or bombing it takes it
// away.
#include "bodies/item.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class loose_prop : public item {
 public:
  engine::Ref<engine::Collider> sprite_Coll;  // editor: the solid shape, switched by the toggle
  engine::Ref<engine::Collider> coll;         // editor: stays on through the toggle
  engine::AudioClip touch_Sound;              // editor, may be empty
  engine::Ref<props_controller> controller;
  float sounds_gap = 0.2f;
  float tmp_sound_timer = 0.0f;

  void set_Prop(props_controller* controll) override;
  /// A blast takes the prop out as its kind's Break_Prop does.
  void item_Bombed() override;
  /// Removes the prop whole.
  void item_Delete() override;
  void item_DisableColl() override;

  /// Takes the prop out of the scene the way its kind does.
  virtual void Break_Prop() = 0;
};
