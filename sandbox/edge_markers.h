#pragma once
// Small markers at the screen's edge pointing towards each living out of view; tapping one
// pans the camera there, so a thrown body is never lost.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

class cam_controll;
class livings_controller;

class edge_markers : public engine::Component {
 public:
  engine::Ref<livings_controller> livings;  // scene
  engine::Ref<cam_controll> cam;            // scene
  /// Marker controls (each an Image with a Button), hidden until used; one per living shown.
  std::vector<engine::Ref<engine::ui::Rect>> markers;  // scene
  /// Arrow pictures pointing left, right, down and up.
  engine::Texture arrows[4];
  /// Overlay units between a marker's centre and the screen edge.
  float inset = 44.0f;

  /// Pans the camera to the living marker `i` points at.
  void pan_to(int i);
  /// How many markers are shown now.
  [[nodiscard]] int shown() const { return shown_; }
  void late_update() override;
  void dump_fields(engine::DumpFields& out) const override;

 private:
  std::vector<engine::Vec2> targets_;  // world point of each shown marker's living
  int shown_ = 0;
};
