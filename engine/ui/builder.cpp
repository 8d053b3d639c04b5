/*
 * Turns control definitions into objects in a scene. Each create function goes through
 * create_control, which makes the object and its Rect; the visible components are added
 * afterwards. Labels and images have raycast switched off first, while a button keeps the
 * definition's setting.
 */
#include "engine/ui/builder.h"

#include <utility>

#include "engine/core/scene.h"

namespace engine::ui {

// The default anchor and pivot, both 0.5, do the centring, so only the size is computed. The inset
// counts twice per axis: a 400 by 300 parent with inset 10 gives 380 by 280.
ControlDef filling(const Object& parent, std::string name, float inset) {
  ControlDef def;
  def.name = std::move(name);
  const Rect* rect = parent.get_component<Rect>();
  def.size = rect ? rect->size - Vec2{inset, inset} * 2.0f : Vec2{};
  return def;
}

Object& create_control(Scene& scene, Object* parent, const ControlDef& def) {
  Object& obj = scene.create_object(def.name, parent);
  auto& rect = obj.add_component<Rect>();
  rect.anchor = def.anchor;
  rect.pivot = def.pivot;
  rect.offset = def.offset;
  rect.size = def.size;
  rect.raycast_target = def.raycast;
  return obj;
}

namespace {
// Text and pictures let presses through to what lies under them.
Object& create_passive(Scene& scene, Object& parent, ControlDef def) {
  def.raycast = false;
  return create_control(scene, &parent, def);
}
}  // namespace

Label& create_label(Scene& scene, Object& parent, ControlDef def, const LabelDef& label) {
  auto& l = create_passive(scene, parent, std::move(def)).add_component<Label>();
  l.text = label.text;
  l.font_size = label.font_size;
  l.color = label.color;
  return l;
}

Image& create_image(Scene& scene, Object& parent, ControlDef def, const ImageDef& image) {
  auto& img = create_passive(scene, parent, std::move(def)).add_component<Image>();
  img.texture = image.texture;
  img.color = image.color;
  return img;
}

Button& create_button(Scene& scene, Object& parent, const ControlDef& def,
                      const ButtonDef& button) {
  Object& obj = create_control(scene, &parent, def);
  auto& img = obj.add_component<Image>();
  img.color = button.color;
  auto& b = obj.add_component<Button>();
  b.normal_color = button.color;
  if (button.on_click) b.add_listener(button.on_click);
  // The caption spans the button but takes no presses, so a press on the text lands on the
  // button's own Rect.
  if (!button.caption.empty())
    create_label(scene, obj, {.name = "Text", .size = def.size},
                 {.text = button.caption, .font_size = button.font_size});
  return b;
}

}  // namespace engine::ui
