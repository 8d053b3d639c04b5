#pragma once
// Shows a lock picture over a button while the button is not usable.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class lock_badge : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::Object> lock;

  void update() override;
};
