#pragma once
// A clothing prop: when it touches a ragdoll segment that accepts it, the body puts the
// clothing on and the prop leaves the scene.
#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "props/loose_prop.h"

class clothe_controller : public loose_prop {
 public:
  engine::AudioClip Wear_Clothe_Sound;         // editor
  int clothe_type = 0;                         // editor: a clothes kind of Body_Controller
  bool is_Shield = false;                      // editor
  engine::Ref<engine::Object> clothes_Object;  // editor: the container the body takes apart
  bool did_wear = false;

  /// Leaves unworn (a blast destroys the clothing so).
  void Break_Prop() override;
  /// Puts the clothing on the body of `segment` when it fits, as a touch does; true when worn.
  bool Wear_On(item& segment, bool with_sound);

  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;
};
