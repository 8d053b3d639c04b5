#pragma once
// The blade of a sword. Only what a body segment needs of it for now: a blade stuck in a
// segment is released through it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class sword_part : public engine::Component {
 public:
  bool is_Fixed = false;
  engine::Ref<engine::Collider> fixed_collider;  // the collider the blade is stuck in

  /// Lets the blade go from the segment it is stuck in.
  virtual void BodyCall_release_Knife();
};
