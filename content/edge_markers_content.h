#pragma once
// Markers at the screen edge for livings out of view.
#include "engine/core/object.h"
#include "engine/core/scene.h"

class cam_controll;
class livings_controller;

namespace content {

void add_edge_markers(engine::Scene& scene, engine::Object& canvas, engine::Object& controllers,
                      livings_controller& livings, cam_controll& cam);

}  // namespace content
