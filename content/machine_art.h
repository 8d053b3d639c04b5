#pragma once
// Pictures of the machines, drawn from shapes.
#include <string>

#include "engine/render/sprite.h"

namespace content {

/// A machine picture by name ("trolley", "motor_cart", "wheel", "propeller_pod", "rotor",
/// "thruster"), drawn and registered on first use; empty for an unknown name.
engine::Texture machine_texture(const std::string& name);
/// Registers the side bar pictures "icon_trolley", "icon_motor_cart", "icon_propeller" and
/// "icon_thruster".
void register_machine_icons();

}  // namespace content
