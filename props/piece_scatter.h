#pragma once
// Sends a freed piece off from the middle of its prop, so a break reads as a shatter.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

class piece_scatter : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> rb;
  engine::Vec2 away;  // from the prop's centre, in the prop's frame
  float speed = 1.6f;
  float spin = 120.0f;

  void start() override;
};
