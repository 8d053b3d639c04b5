#pragma once
// Rope drawer: watches the pointer in the rope state and turns a drawn line into a rope.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/dump_fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

class item;
class rope_line;

class LineDrawer : public engine::Component {
 public:
  float minLineDistance = 0.5f;
  float minLine_StartDistance = 0.2f;
  int rope_type = 0;
  std::vector<engine::Template> lineTemplate;  // scene: one per rope kind
  std::vector<engine::Ref<rope_line>> ropes_;  // oldest first
  engine::Ref<rope_line> selected_line;
  bool line_started = false;
  engine::Vec2 start_Pos;
  engine::Ref<item> tmp_Start_object;
  bool can_draw = true;
  bool line_drawing = false;

  void fixed_update() override;
  void update() override;
  void dump_fields(engine::DumpFields& out) const override;

  /// Pointer watch of one physics step.
  void draw();
  void drawing();
  void drawing_Ended();
  void Start_Line(engine::Vec2 P);

  /// End of drawing, called by the camera controller at a release in the rope state.
  void End_Draw(item* lastOne);
  void Show_Ropes_Remove();
  void hide_Ropes_remove();
  void remove_Rope(rope_line* who);
  void Delete_All_ropes();
  void set_up_rope_state(int type) { rope_type = type; }
  void set_Start_Object(item* that);
  /// True while the remove buttons of the ropes are shown.
  [[nodiscard]] bool ropes_remove_shown() const { return remove_shown_; }

  /// The four corners of a line's collider: p0 + o, p1 + o, p1 - o, p0 - o, with o half the
  /// width along the segment's upward normal.
  [[nodiscard]] static std::array<engine::Vec2, 4> CalculateColliderPoints(engine::Vec2 p0,
                                                                           engine::Vec2 p1,
                                                                           float width);
  /// Fills and enables the rope's collider from its line.
  void set_PolyColl(rope_line& rope);

 private:
  void finish_rope(rope_line& rope, item& start);
  bool remove_shown_ = false;
};
