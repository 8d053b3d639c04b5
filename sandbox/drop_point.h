#pragma once
// Where a new object let go inside a wall goes instead: the nearest open point of the play
// area, so that nothing is pushed out of a wall's far side.
#include "engine/core/math.h"

struct drop_area {
  float left = 0.0f, right = 0.0f, down = 0.0f, up = 0.0f;
};

/// `p` when it and the points `clearance` away from it (left, right, below, above) lie in no
/// wall; otherwise the nearest such point inside `area`, searched in rings a quarter unit
/// apart; `p` again when there is none.
[[nodiscard]] engine::Vec2 open_drop_point(engine::Vec2 p, const drop_area& area, float clearance);

class cam_controll;
/// True when `p` and the points `clearance` from it lie inside the controller's walls and in
/// no wall shape (always true without a controller or walls).
[[nodiscard]] bool drop_point_open(const cam_controll* cam, engine::Vec2 p, float clearance);
/// open_drop_point inside the map's walls that the camera controller holds (p as it is when
/// there is no controller or it has no walls).
[[nodiscard]] engine::Vec2 open_drop_point(const cam_controll* cam, engine::Vec2 p,
                                           float clearance);

/// Where a held new object stands while the pointer drags it: at the pointer while that is
/// open, else at the last open point the pointer crossed, so it is never let go inside a wall;
/// one that starts in a wall goes to the nearest open point.
class drop_follow {
 public:
  /// A new hold: no open point crossed yet.
  void reset() { has_open_ = false; }
  /// The place for this frame's pointer `p`.
  [[nodiscard]] engine::Vec2 place(const cam_controll* cam, engine::Vec2 p, float clearance);

 private:
  engine::Vec2 open_pos_;  // where the held object last stood in the open
  bool has_open_ = false;
};
