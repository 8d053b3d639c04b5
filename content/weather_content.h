#pragma once
// Weather of the sandbox maps: the controller, rain and snow over the view, snow on the floor
// and the three background loops.
#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

class SideMenu_Controller;
class Weather_Controller;
class side_bar_view;

namespace content {

/// Builds the weather under `parent`: emitters that follow `camera`, snow pictures along the
/// floor between `left` and `right` with its top at `floor_top`, and the calm loop started on
/// `music` (which loops from now on).
Weather_Controller& add_weather(engine::Scene& scene, engine::Object& parent,
                                engine::Object& camera, engine::AudioSource& music, float left,
                                float right, float floor_top);

/// The side menu's three weather buttons (normal, snow, rain), in a column left of the tool menu.
void add_weather_buttons(engine::Scene& scene, engine::Object& canvas, SideMenu_Controller& menu,
                         side_bar_view& view);

}  // namespace content
