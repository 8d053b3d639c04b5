#pragma once
// The level camera: each physics step it covers a fraction of the way to the followed object.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class followplayer : public engine::Component {
 public:
  engine::Ref<engine::Object> followTransform;  // scene, and set by a revive
  float smoothSpeed = 0.5f;                     // scene
  engine::Vec2 smoothPos;

  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "followplayer"; }
};
