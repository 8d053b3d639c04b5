#pragma once
// One coin picture of the flight pool: flies in a straight line on the screen overlay, then
// hides. Positions are screen pixels (top-left origin).
#include "engine/core/component.h"
#include "engine/core/math.h"

class animation_coins : public engine::Component {
 public:
  bool mouve = false;
  float Animation_time = 1.0f;
  engine::Vec2 endPos;
  engine::Vec2 startPos;
  float lerp_counter = 0.0f;

  /// Starts (or restarts) a flight from `start` to `end` lasting `time` seconds.
  void Set_Animation(engine::Vec2 start, engine::Vec2 end, float time);

  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "animation_coins"; }

 private:
  void place(engine::Vec2 screen);
};
