#pragma once
// The side menu of a sandbox map: the side bar with its item pages and tabs, the speed,
// return, camera and clear buttons, the pause page with the exit, and the control labels.
#include "engine/audio/audio.h"
#include "engine/core/scene.h"

class cam_controll;
class LineDrawer;
class livings_controller;
class props_controller;
class SideMenu_Controller;

namespace content {

struct SideBarParts {
  engine::Object* canvas = nullptr;       // the overlay's top control
  engine::Object* controllers = nullptr;  // parent of the controller objects
  engine::AudioSource* music = nullptr;
  cam_controll* cam = nullptr;
  LineDrawer* drawer = nullptr;
  livings_controller* livings = nullptr;
  props_controller* props = nullptr;
};

/// Builds the side menu and its controls and binds them; the map's templates must be set on
/// the controllers first (a page shows a tab only when it has icons).
SideMenu_Controller& build_side_bar(engine::Scene& scene, const SideBarParts& parts);

}  // namespace content
