#pragma once
// A clothing prop: when it touches a ragdoll segment that accepts it, the body puts the
// clothing on and the prop leaves the scene.
#include "bodies/item.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class clothe_controller : public item {
 public:
  engine::Ref<engine::Collider> sprite_Coll;   // editor: the solid shape, switched by the toggle
  engine::Ref<engine::Collider> coll;          // editor: stays on through the toggle
  engine::AudioClip touch_Sound;               // editor, may be empty
  engine::AudioClip Wear_Clothe_Sound;         // editor
  int clothe_type = 0;                         // editor: a clothes kind of Body_Controller
  bool is_Shield = false;                      // editor
  engine::Ref<engine::Object> clothes_Object;  // editor: the container the body takes apart
  engine::Ref<props_controller> controller;
  float sounds_gap = 0.2f;
  float tmp_sound_timer = 0.0f;
  bool did_wear = false;

  void set_Prop(props_controller* controll) override;
  /// A blast destroys the clothing unworn.
  void item_Bombed() override;
  void item_Delete() override;
  void item_DisableColl() override;

  void Break_Prop();
  /// Puts the clothing on the body of `segment` when it fits, as a touch does; true when worn.
  bool Wear_On(item& segment, bool with_sound);

  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;
};
