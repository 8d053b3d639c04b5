#pragma once
// Rope drawer: watches the pointer in the rope state and turns a drawn line into a rope.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class item;

class LineDrawer : public engine::Component {
 public:
  float minLineDistance = 0.5f;
  float minLine_StartDistance = 0.2f;
  int rope_type = 0;
  bool line_started = false;
  engine::Vec2 start_Pos;
  engine::Ref<item> tmp_Start_object;
  bool can_draw = true;
  bool line_drawing = false;

  /// End of drawing, called by the camera controller at a release in the rope state.
  void End_Draw(item* lastOne);
  void Show_Ropes_Remove();
  void hide_Ropes_remove();
  void set_up_rope_state(int type) { rope_type = type; }
  void set_Start_Object(item* that);
  /// True while the remove buttons of the ropes are shown.
  [[nodiscard]] bool ropes_remove_shown() const { return remove_shown_; }

 private:
  bool remove_shown_ = false;
};
