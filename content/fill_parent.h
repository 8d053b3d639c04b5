#pragma once
// Keeps a control's rectangle the size of its parent control, or of the whole screen at the
// top, so a canvas and the scene area behind the menus cover any window shape.
#include "engine/core/component.h"

namespace content {

class fill_parent : public engine::Component {
 public:
  void on_enable() override { fit(); }
  void update() override { fit(); }

 private:
  void fit();
};

}  // namespace content
