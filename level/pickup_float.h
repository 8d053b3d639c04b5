#pragma once
// Keeps a pickup's picture floating up and down over its stand, a coin also turning about its
// upright axis.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class pickup_float : public engine::Component {
 public:
  engine::Ref<engine::Object> picture;
  float lift = 0.0f;  // the picture's middle height over the pickup
  float height = 0.06f;
  float period = 1.6f;
  bool spin = false;

  void update() override;
};
