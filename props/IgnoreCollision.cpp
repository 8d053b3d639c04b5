#include "props/IgnoreCollision.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

void IgnoreCollision::start() {
  std::vector<engine::Collider*> colliders;
  object().get_components_in_children<engine::Collider>(colliders);
  // One group for all of them: no pair list to build or to look up in every step.
  int group = engine::physics().new_self_group();
  for (engine::Collider* c : colliders) c->set_group(group);
}

void IgnoreCollision::on_collision_enter(const engine::Collision& collision) {
  if (!collision.object || collision.object->tag != "Player") return;
  engine::Collider* own = get_component<engine::Collider>();
  engine::Collider* other = collision.object->get_component<engine::Collider>();
  if (own && other) engine::physics().ignore_collision(*own, *other);
}
