#pragma once
// One drawn rope: a straight, rigid piece fixed to the item it was drawn from.
#include <array>

#include "bodies/item.h"
#include "engine/core/dump_fields.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/render/sprite.h"

class LineDrawer;

class rope_line : public item {
 public:
  engine::Ref<engine::Line> lr;               // template: start width is the rope's width
  engine::Ref<engine::PolygonCollider> coll;  // template: disabled until the rope is finished
  engine::Ref<engine::Object> removeImg;      // template: hidden child
  engine::Ref<engine::FixedJoint> connected_Joint;
  engine::Ref<LineDrawer> controller;

  /// Holds the rope to its start item with `that` (a joint on the start item's object).
  void set_Connect_Joint(engine::FixedJoint* that, LineDrawer* cont);
  void show_remove();
  void hide_remove();
  /// Destroys the joint and the rope.
  void Remove_Line();
  void item_Delete() override;

  /// World position of line point 0 or 1.
  [[nodiscard]] engine::Vec2 point(int index) const;
  /// Moves line point 0 or 1 to a world position; the line follows the rope as it moves.
  void set_point(int index, engine::Vec2 world);
  /// Re-centres the rope's object between its points, keeping them where they are.
  void center_on_points();

  void update() override;
  void dump_fields(engine::DumpFields& out) const override;

 private:
  std::array<engine::Vec2, 2> local_{};  // the line's points in the rope's own space
};
