#pragma once
// The plain crate and ball (props/crate_item.h): the maps use the breakable kinds; tests use
// these as simple items.
#include <memory>

#include "engine/core/scene.h"

namespace content {

/// A wooden crate of the given side and mass, stored kinematic with its collider off.
std::shared_ptr<const engine::Template> crate_template(float side, float mass);
/// A bouncy ball of the given radius and mass, stored the same way.
std::shared_ptr<const engine::Template> ball_template(float radius, float mass);

}  // namespace content
