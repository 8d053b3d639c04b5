#pragma once
// The level's enemies, prepared together when the level is set up.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class enemy_behaviour;
class livings_controller;

class enemy_controller : public engine::Component {
 public:
  std::vector<engine::Ref<enemy_behaviour>> enemys;  // scene

  /// Sets up every enemy, in list order.
  void Set_up_Enemys(livings_controller* liv);
};
