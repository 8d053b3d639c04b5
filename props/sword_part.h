#pragma once
// The blade of a sword: sticks into the first ragdoll segment it runs into and lets go when
// it comes out again or the segment releases it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

class swords_controller;
class Body_Controller;

class sword_part : public engine::Component {
 public:
  engine::Ref<swords_controller> controller;  // editor
  engine::Ref<Body_Controller> avoid_body;    // editor: never sticks into this body
  engine::Ref<engine::Collider> tmp_coll;     // the segment collider the blade is stuck in
  bool is_Fixed = false;

  /// Lets go when `other` is the collider the blade is stuck in.
  void check_Exit2d(engine::Collider* other);
  /// Lets the blade go from the segment it is stuck in (the segment asks).
  virtual void BodyCall_release_Knife();

  void start() override;
  void on_collision_enter(const engine::Collision& collision) override;
  void dump_fields(engine::DumpFields& out) const override;
  void on_trigger_exit(engine::Collider& other) override;
};
