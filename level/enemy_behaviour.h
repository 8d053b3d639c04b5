#pragma once
// Enemy logic of a level-mode body. Only the chest's trigger relay exists so far; the enemy
// logic overrides the two receivers.
#include "engine/core/component.h"
#include "engine/physics/collider.h"

class enemy_behaviour : public engine::Component {
 public:
  /// A trigger began overlapping the enemy's chest.
  virtual void Tigger_(engine::Collider& /*other*/) {}
  /// A collider tagged "body" left the enemy's chest.
  virtual void Tigger_Exit(engine::Collider& /*other*/) {}
};
