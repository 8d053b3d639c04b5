#pragma once
// Templates of the machines: a trolley, a motor cart, a propeller and a thruster.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace content {

using TemplateList = std::vector<std::shared_ptr<const engine::Template>>;

/// Trolley (plain machine on two free wheels), motor cart, propeller pulled towards `pull_to`
/// (a point of the map's scene), thruster pointing along +x.
TemplateList machine_templates(engine::Vec2 pull_to);

}  // namespace content
