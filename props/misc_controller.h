#pragma once
// A breakable prop: it shatters into the pieces prepared inside it when it hits or is hit
// hard enough, or when a blast reaches it.
#include <vector>

#include "engine/core/ref.h"
#include "props/breakable_prop.h"

class Unit_Misc_controller;

class misc_controller : public breakable_prop {
 public:
  std::vector<engine::Ref<Unit_Misc_controller>> Object_units;  // editor: inactive children

  /// Plays the break sound, releases the pieces as props and leaves. (item_Delete removes the
  /// prop whole: no pieces are released.)
  void Break_Prop() override;

  void dump_fields(engine::DumpFields& out) const override;
};
