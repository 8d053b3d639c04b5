/*
 * Assembles a rope's object from its description and hands the parts to a rope_line, which is
 * added last because it points at the other components. The parts that depend on a finished rope
 * start switched off.
 */
#include "sandbox/rope_build.h"

#include <vector>

#include "sandbox/rope_line.h"

rope_line& build_rope(engine::Object& root, const RopeDef& def) {
  auto& body = root.add_component<engine::Rigidbody>(def.body);
  // Starts with no points, as the description holds only collider settings and no shape.
  auto& coll =
      root.add_component<engine::PolygonCollider>(std::vector<engine::Vec2>{}, def.collider);
  coll.set_enabled(false);
  auto& line = root.add_component<engine::Line>();
  line.width = def.width;
  line.color = def.color;
  line.order = def.order;

  engine::Object& button = root.create_child("remove");
  auto& sprite = button.add_component<engine::Sprite>();
  sprite.texture = def.remove_texture;
  sprite.size = def.remove_size;
  sprite.order = def.remove_order;
  if (def.remove_radius > 0.0f) {
    engine::ColliderDef trigger;
    trigger.trigger = true;
    button.add_component<engine::CircleCollider>(def.remove_radius, engine::Vec2{}, trigger);
  }
  // Hides picture and trigger together, since both sit on this child.
  button.set_active(false);

  auto& rope = root.add_component<rope_line>();
  rope.rb = &body;
  rope.lr = &line;
  rope.coll = &coll;
  rope.removeImg = &button;
  return rope;
}
