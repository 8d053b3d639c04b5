#pragma once
// Small builders for overlay controls shared by the menus: a placed rectangle, a label, an
// image, a button with a caption.
#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace content::widgets {

/// An object under `parent` with a Rect placed by anchor, pivot, offset and size.
engine::Object& control(engine::Scene& scene, const std::string& name, engine::Object* parent,
                        engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 offset,
                        engine::Vec2 size, bool raycast = true);
/// A text label filling a new control.
engine::ui::Label& label(engine::Scene& scene, const std::string& name, engine::Object& parent,
                         const std::string& text, float font_size, engine::Vec2 offset,
                         engine::Vec2 size, engine::Color color = {1, 1, 1, 1},
                         engine::Vec2 anchor = {0.5f, 0.5f});
/// An image (no presses) in a new control.
engine::ui::Image& image(engine::Scene& scene, const std::string& name, engine::Object& parent,
                         const engine::Texture& texture, engine::Vec2 anchor, engine::Vec2 offset,
                         engine::Vec2 size, engine::Color tint = {1, 1, 1, 1});
/// A coloured button with a centred caption; `on_click` runs on every click.
engine::ui::Button& button(engine::Scene& scene, const std::string& name, engine::Object& parent,
                           const std::string& caption, engine::Vec2 anchor, engine::Vec2 offset,
                           engine::Vec2 size, engine::Color color, std::function<void()> on_click,
                           float font_size = 32.0f);

}  // namespace content::widgets
