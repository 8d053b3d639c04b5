/*
 * Ties a rope to the joint on its start item and keeps its drawn line on the moving body. The two
 * end points are stored in the rope's own space, so they follow its motion, and update converts
 * them to world space each frame. Removal drops the joint first, then hands the rope to its
 * drawer.
 */
#include "sandbox/rope_line.h"

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "sandbox/LineDrawer.h"

void rope_line::set_Connect_Joint(engine::FixedJoint* that, LineDrawer* cont) {
  controller = cont;
  connected_Joint = that;
  if (!that) return;
  // The joint sits on the start item and holds the rope's body, so the two would push against each
  // other if their colliders still met.
  that->connected_body = rb;
  engine::PolygonCollider* own = coll.get();
  if (engine::Collider* other = that->object().get_component<engine::Collider>(); own && other)
    engine::physics().ignore_collision(*own, *other);
  // The collider's bounds are in world space, while the button is placed relative to the rope.
  if (engine::Object* button = removeImg.get(); button && own)
    button->set_local_position(object().inverse_transform_point(own->bounds().center()));
}

void rope_line::show_remove() {
  if (engine::Object* button = removeImg.get()) button->set_active(true);
}

void rope_line::hide_remove() {
  if (engine::Object* button = removeImg.get()) button->set_active(false);
}

void rope_line::Remove_Line() {
  // The joint belongs to the start item's object, so destroying the rope alone would leave it
  // behind.
  if (engine::FixedJoint* joint = connected_Joint.get()) engine::destroy(*joint);
  if (LineDrawer* drawer = controller.get()) {
    drawer->remove_Rope(this);
  } else {
    // Without its drawer nothing else would take it away.
    engine::destroy(object());
  }
}

void rope_line::item_Delete() {
  Remove_Line();
}

engine::Vec2 rope_line::point(int index) const {
  return object().transform_point(local_[index == 0 ? 0 : 1]);
}

void rope_line::set_point(int index, engine::Vec2 world) {
  local_[index == 0 ? 0 : 1] = object().inverse_transform_point(world);
  if (engine::Line* line = lr.get()) {
    line->start = point(0);
    line->end = point(1);
  }
}

void rope_line::center_on_points() {
  // Both world positions are read before the object moves, because the move carries the stored
  // points along. For an unrotated, unscaled rope from (0, 0) to (4, 2), the centre becomes (2, 1)
  // and the stored points (-2, -1) and (2, 1).
  const engine::Vec2 a = point(0), b = point(1);
  object().set_position((a + b) * 0.5f);
  set_point(0, a);
  set_point(1, b);
}

void rope_line::dump_fields(engine::DumpFields& out) const {
  const engine::FixedJoint* joint = connected_Joint.get();
  // Where the rope is held: the object carrying the joint, and the body the joint holds.
  out.field("connected_Joint", joint ? joint->object().path() : std::string());
  out.field("joint_holds_rope", joint && joint->connected_body == rb.get());
  out.field("controller", static_cast<bool>(controller));
  const engine::Rigidbody* body = rb.get();
  out.field("dynamic", body && body->body_type() == engine::BodyType::Dynamic);
  out.field("collider_enabled", coll && coll->enabled());
  out.field("remove_shown", removeImg && removeImg->active_self());
  out.field("length", engine::distance(point(0), point(1)));
  out.field("is_Freezed", is_Freezed);
}

void rope_line::update() {
  // The line is drawn in world space; keep it on the moving rope.
  if (engine::Line* line = lr.get()) {
    line->start = point(0);
    line->end = point(1);
  }
}
