#pragma once
// Describe-then-create building of overlay controls: a page fills in a definition of each
// control, and these functions create the object and components it describes.
#include <functional>
#include <string>

#include "engine/ui/ui.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace engine::ui {

/// Where a control hangs: a Rect under its parent placed by anchor, pivot, offset and size.
struct ControlDef {
  std::string name = "Control";
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{};
  Vec2 size{100.0f, 100.0f};
  bool raycast = true;
};

/// A control centred in `parent` at the parent's size less `inset` on every side (zero size
/// when the parent is no control).
ControlDef filling(const Object& parent, std::string name, float inset = 0.0f);

/// A text label; white unless told otherwise, centred.
struct LabelDef {
  std::string text{};
  float font_size = 24.0f;
  Color color{1, 1, 1, 1};
};

/// A picture, or a plain rectangle of `color` with no texture.
struct ImageDef {
  Texture texture{};
  Color color{1, 1, 1, 1};
};

/// A button: a rectangle of `color`, a centred white caption when `caption` is not empty, and
/// `on_click` (when set) run on every click.
struct ButtonDef {
  Color color{};
  std::string caption{};
  float font_size = 32.0f;
  std::function<void()> on_click{};
};

/// An object under `parent` (the screen when null) with the Rect `def` describes.
Object& create_control(Scene& scene, Object* parent, const ControlDef& def);
/// A label in a control of its own; labels take no presses, whatever `def.raycast` says.
Label& create_label(Scene& scene, Object& parent, ControlDef def, const LabelDef& label);
/// An image in a control of its own; images take no presses, whatever `def.raycast` says.
Image& create_image(Scene& scene, Object& parent, ControlDef def, const ImageDef& image);
/// A button in a control of its own, its caption (if any) a child control named "Text".
Button& create_button(Scene& scene, Object& parent, const ControlDef& def, const ButtonDef& button);

}  // namespace engine::ui
