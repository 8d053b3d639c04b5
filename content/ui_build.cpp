/*
 * Assembles the controls of the play scenes: add_control creates an object with a placed Rect, and
 * the other builders call it and add a Label, Button or Image to the result. The label and picture
 * builders read the parent's Rect once, during the call, so the parent must already have a Rect
 * with its intended size.
 */
#include "content/ui_build.h"

namespace content {

using engine::Vec2;

engine::Object& add_control(engine::Scene& scene, const std::string& name, engine::Object& parent,
                            Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
  engine::Object& obj = scene.create_object(name, &parent);
  auto& rect = obj.add_component<engine::ui::Rect>();
  rect.anchor = anchor;
  rect.pivot = pivot;
  rect.offset = offset;
  rect.size = size;
  return obj;
}

engine::ui::Label& add_label(engine::Scene& scene, engine::Object& parent, const std::string& text,
                             float font_size, engine::Color color) {
  engine::Object& obj = add_control(scene, "Text", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                    parent.get_component<engine::ui::Rect>()->size);
  // The label covers its whole parent, so it must not catch presses meant for a button underneath.
  obj.get_component<engine::ui::Rect>()->raycast_target = false;
  auto& label = obj.add_component<engine::ui::Label>();
  label.text = text;
  label.font_size = font_size;
  label.color = color;
  return label;
}

engine::ui::Button& add_button(engine::Scene& scene, engine::Object& parent,
                               const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 offset,
                               Vec2 size, engine::Color color) {
  engine::Object& obj = add_control(scene, name, parent, anchor, pivot, offset, size);
  auto& image = obj.add_component<engine::ui::Image>();
  image.color = color;
  auto& button = obj.add_component<engine::ui::Button>();
  // Given the same colour as the image, so that the button's normal state agrees with the tint the
  // image starts with.
  button.normal_color = color;
  return button;
}

engine::ui::Image& add_picture(engine::Scene& scene, engine::Object& parent,
                               engine::Texture texture, float inset) {
  // The inset comes off both sides of each axis: a parent 64 wide with an inset of 6 gets a
  // picture 52 wide.
  Vec2 size = parent.get_component<engine::ui::Rect>()->size - Vec2{inset, inset} * 2.0f;
  engine::Object& obj = add_control(scene, "Picture", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
  obj.get_component<engine::ui::Rect>()->raycast_target = false;
  auto& image = obj.add_component<engine::ui::Image>();
  image.texture = std::move(texture);
  image.color = {1, 1, 1, 1};
  return image;
}

}  // namespace content
