#pragma once
// Spins a screen control while switched on.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class ui_rotate : public engine::Component {
 public:
  float rotate_speed = 1.0f;           // scene: 1 gives a quarter turn a second
  engine::Ref<engine::ui::Rect> self;  // scene
  bool rotate = false;

  void update() override;
};
