#pragma once
// Rope kinds of the sandbox maps and their tools.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

class cam_controll;
class side_bar_view;
class toolMenu_Controller;

namespace content {

/// One template per rope kind, by rope type: 0 rope, 1 steel cable.
std::vector<engine::Template> rope_templates();

/// Adds a tool button per rope kind (tool indices 3 and up) below the others in the tool
/// menu's fold-out panel `fold`, and lengthens the panel to hold them.
void add_rope_tools(engine::Scene& scene, engine::Object& fold, toolMenu_Controller& tools,
                    cam_controll& cc);

/// Labels for the rope tools that add_rope_tools put into `fold`.
void add_rope_hints(engine::Object& fold, side_bar_view& view);

}  // namespace content
