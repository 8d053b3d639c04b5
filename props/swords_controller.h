#pragma once
// A sword: the prop on the sword's root object. Its blade (sword_part) sticks it into
// ragdoll segments; it plays contact sounds with a cool-down per kind of contact.
#include "bodies/item.h"
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class sword_part;

class swords_controller : public item {
 public:
  engine::Ref<engine::Collider> coll;       // editor, stored disabled
  engine::Ref<engine::Collider> swordColl;  // editor, stored disabled: the blade
  engine::Ref<engine::Collider> HiltColl;   // editor, stored disabled
  engine::AudioClip BodyCut_Sound;          // editor
  engine::AudioClip Ground_Sound;           // editor
  engine::AudioClip OtherSword_Sound;       // editor
  engine::AudioClip OthersTouch;            // editor
  engine::Ref<props_controller> controller;
  engine::Ref<sword_part> s_part;
  const float min_sound_gap = 1.0f;
  float last_ground_sound = 0.0f;
  float last_hilt_sound = 0.0f;
  float last_sword_sound = 0.0f;

  void set_Prop(props_controller* controll) override;
  void item_Delete() override;
  void item_DisableColl() override;
  void item_Activate() override;

  void set_sword_part(sword_part* sp);
  /// Hangs the sword under the segment the blade entered, kinematic, blade a trigger.
  void Fix_Joint(engine::Object* join);
  /// Back under the props controller as a loose dynamic prop with a solid blade.
  void re_set_knife();

  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;
  void on_collision_exit(const engine::Collision& collision) override;
};
