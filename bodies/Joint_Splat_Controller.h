#pragma once
// Blood on one body segment: one splat per hit, the hidden one nearest the hit, until drenched.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class Joint_Splat_Controller : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> splats;  // editor, all hidden at first
  bool inited = false;
  bool is_Full_Blood = false;
  int active_count = 0;

  /// Switches the controller's own object on once.
  void init();
  /// Shows the hidden splat nearest to the point; true once the segment is drenched.
  bool Apply_Splat(engine::Vec2 collision_Point);
  /// Shows every splat at once.
  void fully_Blood();

  void start() override;
};
