#pragma once
// A plain prop (crate or ball) that does not break: placed by the props controller, taken out
// again by it when deleted. The maps use the breakable kinds; tests use this as a simple item.
#include <memory>

#include "bodies/item.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace content {

class crate_item : public item {
 public:
  engine::Ref<props_controller> controller;

  /// Stores the controller and turns the physics on: dynamic, colliders on.
  void set_Prop(props_controller* cont) override;
  void item_Delete() override;
};

/// A wooden crate of the given side and mass, stored kinematic with its collider off.
std::shared_ptr<const engine::Template> crate_template(float side, float mass);
/// A bouncy ball of the given radius and mass, stored the same way.
std::shared_ptr<const engine::Template> ball_template(float radius, float mass);

}  // namespace content
