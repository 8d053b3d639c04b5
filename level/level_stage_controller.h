#pragma once
// The finish line: the player entering its trigger area wins the level.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class level_setup;

class level_stage_controller : public engine::Component {
 public:
  engine::Ref<level_setup> controll;  // scene

  void on_trigger_enter(engine::Collider& other) override;
  [[nodiscard]] std::string type_name() const override { return "level_stage_controller"; }
};
