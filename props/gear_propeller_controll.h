#pragma once
// A propeller: while running, pulls the machine towards a fixed point of the scene like a
// spring anchored there.
#include "props/gear_controller.h"

class gear_propeller_controll : public gear_controller {
 public:
  float Move_Speed = 0.0f;       // editor: pull per unit of distance
  engine::Vec2 turnArround_Pos;  // editor: scene point
  bool Move_ = false;

  void item_Activate() override;
  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;
};
