#pragma once
// A fall-out area: the player entering its trigger area loses the level; a revive brings it
// back near the respawn point.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class dead_zone : public engine::Component {
 public:
  engine::Ref<engine::Object> respawn_position;  // scene

  void on_trigger_enter(engine::Collider& other) override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "dead_zone"; }
};
