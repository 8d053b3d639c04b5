#pragma once
// The on-screen controls of a level: the movement and aim sticks, attack, jump and swap-weapon
// buttons, the pause page, and the lost and won screens with revive, restart and next.
#include "engine/core/scene.h"

class SideMenu_Controller;

namespace content {

/// Builds the level controls on `canvas` and hands them to the side menu; its
/// `level_controlls` must be set first (the buttons forward to it).
void add_level_controls(engine::Scene& scene, engine::Object& canvas, SideMenu_Controller& menu,
                        int level_number);

}  // namespace content
