#include "level/followplayer.h"

#include <algorithm>

#include "engine/core/dump_fields.h"

void followplayer::fixed_update() {
  const engine::Object* target = followTransform.get();
  if (!target) return;
  engine::Object& self = object();
  const engine::Vec2 own = self.position();
  const float t = std::clamp(smoothSpeed, 0.0f, 1.0f);
  smoothPos = own + (target->position() - own) * t;
  // The camera's depth is not part of its position, so it stays as it is.
  self.set_position(smoothPos);
}

void followplayer::dump_fields(engine::DumpFields& out) const {
  out.field("smoothSpeed", smoothSpeed);
  out.field("smoothPos.x", smoothPos.x);
  out.field("smoothPos.y", smoothPos.y);
  const engine::Object* target = followTransform.get();
  out.field("followTransform", target ? target->name : std::string());
}
