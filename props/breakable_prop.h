#pragma once
// A prop that a hard enough impact or a blast breaks, with its break sound.
#include "engine/audio/audio.h"
#include "props/loose_prop.h"

class breakable_prop : public loose_prop {
 public:
  float BreakForce = 10.0f;       // impact speed at or above which it breaks
  engine::AudioClip break_Sound;  // editor, may be empty
  /// Set by the first break: a blast and several contacts in one step break it once.
  bool is_broken = false;

  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;

 protected:
  /// Marks the prop broken and plays the break sound; false when it was broken already.
  bool begin_break();
};
