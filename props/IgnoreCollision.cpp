#include "props/IgnoreCollision.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

void IgnoreCollision::start() {
  std::vector<engine::Collider*> colliders;
  object().get_components_in_children<engine::Collider>(colliders);
  engine::Physics& physics = engine::physics();
  for (std::size_t i = 0; i < colliders.size(); ++i)
    for (std::size_t j = i + 1; j < colliders.size(); ++j)
      physics.ignore_collision(*colliders[i], *colliders[j]);
}

void IgnoreCollision::on_collision_enter(const engine::Collision& collision) {
  if (!collision.object || collision.object->tag != "Player") return;
  engine::Collider* own = get_component<engine::Collider>();
  engine::Collider* other = collision.object->get_component<engine::Collider>();
  if (own && other) engine::physics().ignore_collision(*own, *other);
}
