#pragma once
// Coins standing in a level: the player's touch adds them to the balance once.
#include "engine/core/component.h"
#include "engine/physics/collider.h"

class coin_pickup : public engine::Component {
 public:
  int amount = 1;  // scene

  /// Given out already: a second touch in the same step gives nothing.
  bool used = false;

  void on_trigger_enter(engine::Collider& other) override;
  void dump_fields(engine::DumpFields& out) const override;
};
