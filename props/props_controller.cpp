#include "props/props_controller.h"

#include "bodies/item.h"
#include "engine/core/object.h"
#include "props/livings_controller.h"

float props_controller::bomb_push_factor(int bomb_type) {
  switch (bomb_type) {
    case -1:
      return 10000.0f;
    case 1:
      return 1000.0f;
    case 2:
      return 2000.0f;
    case 3:
      return 3000.0f;
    default:
      return 100.0f;
  }
}

void props_controller::Apply_Bomb_Push(engine::Rigidbody* rb, engine::Vec2 bomb_Pos,
                                       int bomb_type) {
  if (!rb) return;
  float f = bomb_push_factor(bomb_type);
  engine::Vec2 p = rb->object().position();
  rb->add_force((p - bomb_Pos) * f, engine::ForceMode::Force);
}
