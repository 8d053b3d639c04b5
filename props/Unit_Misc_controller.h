#pragma once
// One piece of a breakable prop: waits inactive inside it, becomes a prop of its own when the
// prop breaks, and is destroyed with its break sound by a further hard impact or a blast.
#include "props/breakable_prop.h"

class Unit_Misc_controller : public breakable_prop {
 public:
  Unit_Misc_controller() { sounds_gap = 0.1f; }

  /// Plays the break sound and leaves the registry and the scene.
  void Break_Prop() override;
};
