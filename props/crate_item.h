#pragma once
// A plain prop (crate or ball) that does not break: placed by the props controller, taken out
// again by it when deleted. The maps use the breakable kinds; tests use this as a simple item.
#include "bodies/item.h"
#include "engine/core/ref.h"

class crate_item : public item {
 public:
  engine::Ref<props_controller> controller;

  /// Stores the controller and turns the physics on: dynamic, colliders on.
  void set_Prop(props_controller* cont) override;
  void item_Delete() override;
};
