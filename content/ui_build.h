#pragma once
// Small builders for screen controls of the play scenes.
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace content {

// Sorting orders of the play scenes' overlay: pages lie above every HUD control, the tooltip
// above everything.
constexpr int kHudOrder = 0;
constexpr int kPageOrder = 10;
constexpr int kTooltipOrder = 20;

/// A control: a Rect hung from `anchor` of the parent at `offset`, its `pivot` placed there.
engine::Object& add_control(engine::Scene& scene, const std::string& name, engine::Object& parent,
                            engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 offset,
                            engine::Vec2 size);
/// A text label filling its parent control; it takes no presses.
engine::ui::Label& add_label(engine::Scene& scene, engine::Object& parent, const std::string& text,
                             float font_size, engine::Color color = {1, 1, 1, 1});
/// A button with a plain tinted image.
engine::ui::Button& add_button(engine::Scene& scene, engine::Object& parent,
                               const std::string& name, engine::Vec2 anchor, engine::Vec2 pivot,
                               engine::Vec2 offset, engine::Vec2 size, engine::Color color);
/// A picture filling its parent control (inset by `inset`); it takes no presses.
engine::ui::Image& add_picture(engine::Scene& scene, engine::Object& parent,
                               engine::Texture texture, float inset = 0.0f);

}  // namespace content
