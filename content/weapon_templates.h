#pragma once
// Templates of the swords, guns and explosives and of the blast effects.
#include <memory>
#include <vector>

#include "engine/core/scene.h"

class props_controller;

namespace content {

using TemplateList = std::vector<std::shared_ptr<const engine::Template>>;

/// Knife, long sword, axe: upright, blade down.
const TemplateList& sword_templates();
/// Pistol, rifle (fast automatic fire), shotgun (strong push): pointing along +x.
const TemplateList& gun_templates();
/// Explosives of bomb types 0 to 3, then the atomic bomb (type -1).
const TemplateList& explosive_templates();
/// Scorch mark that a blast leaves on the nearest wall.
std::shared_ptr<const engine::Template> blast_mark_template();
/// The atomic bomb's full-screen flash and cloud, placed at the room's centre.
std::shared_ptr<const engine::Template> atomic_effect_template();

/// Gives a props controller of the first map its blast effects and the room's surfaces.
void set_up_blast(props_controller& props);

}  // namespace content
