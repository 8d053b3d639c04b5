/*
 * Eases the camera toward an aim point built from the target, offset and lead, with a fixed height
 * while one is held.
 */
#include "level/followplayer.h"

#include <algorithm>

#include "engine/core/dump_fields.h"
#include "engine/render/camera.h"

void followplayer::fixed_update() {
  const engine::Object* target = followTransform.get();
  if (!target) return;
  engine::Object& self = object();
  const engine::Vec2 own = self.position();
  // A fraction above 1 would overshoot the aim; at 0.5 half of the remaining gap closes each step.
  const float t = std::clamp(smoothSpeed, 0.0f, 1.0f);
  engine::Vec2 aim = target->position() + offset;
  // With rise_window 2 and the camera at y 0, an aim at 1.5 leaves the height alone and one at 3
  // counts as 1; a lower aim is followed in full.
  if (holding_)
    aim.y = held_y_ + offset.y;
  else if (rise_window > 0.0f && aim.y > own.y)
    aim.y = std::max(own.y, aim.y - rise_window);
  if (lead != 0.0f)
    if (const auto* cam = self.get_component<engine::Camera>())
      aim.x += (facing < 0 ? -1.0f : 1.0f) * lead * cam->orthographic_size * cam->aspect();
  smoothPos = own + (aim - own) * t;
  // The camera's depth is not part of its position, so it stays as it is.
  self.set_position(smoothPos);
}

void followplayer::hold_height(float y) {
  holding_ = true;
  held_y_ = y;
}

void followplayer::dump_fields(engine::DumpFields& out) const {
  out.field("smoothSpeed", smoothSpeed);
  out.field("smoothPos.x", smoothPos.x);
  out.field("smoothPos.y", smoothPos.y);
  out.field("lead", lead);
  out.field("facing", facing);
  out.field("holding_height", holding_);
  out.field("rise_window", rise_window);
  const engine::Object* target = followTransform.get();
  out.field("followTransform", target ? target->name : std::string());
}
