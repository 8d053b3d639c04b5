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
  /// Name of the control's object.
  std::string name = "Control";
  /// Point of the parent's rectangle (0..1 each axis) the control hangs from.
  Vec2 anchor{0.5f, 0.5f};
  /// Point of the control's rectangle (0..1) placed at anchor + offset.
  Vec2 pivot{0.5f, 0.5f};
  /// Overlay units from the anchor to the pivot.
  Vec2 offset{};
  /// Width and height in overlay units.
  Vec2 size{100.0f, 100.0f};
  /// Takes presses (Rect::raycast_target).
  bool raycast = true;
};

/// A control centred in `parent` at the parent's size less `inset` on every side (zero size
/// when the parent is no control).
ControlDef filling(const Object& parent, std::string name, float inset = 0.0f);

/// A text label; white unless told otherwise, centred.
struct LabelDef {
  /// What the label says.
  std::string text{};
  /// Text height in overlay units.
  float font_size = 24.0f;
  /// Colour of the text.
  Color color{1, 1, 1, 1};
};

/// A picture, or a plain rectangle of `color` with no texture.
struct ImageDef {
  /// The picture; empty draws a plain rectangle.
  Texture texture{};
  /// Tint of the picture, or the rectangle's colour.
  Color color{1, 1, 1, 1};
};

/// A button: a rectangle of `color`, a centred white caption when `caption` is not empty, and
/// `on_click` (when set) run on every click.
struct ButtonDef {
  /// Colour of the button's rectangle (also its normal tint).
  Color color{};
  /// Text on the button; none when empty.
  std::string caption{};
  /// Caption height in overlay units.
  float font_size = 32.0f;
  /// Run on every click; none when empty.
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
