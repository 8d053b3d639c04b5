#pragma once
// A bar that turns at a constant rate: a rotating platform or obstacle.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

class mouving_bar : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> rb;  // scene
  float Rot_Speed = 45.0f;            // scene, degrees per second

  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "mouving_bar"; }
};
