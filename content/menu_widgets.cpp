/*
 * Builds menu controls in layers: a base step creates the object and its rectangle, then the
 * label, image and button builders add their components to it. Those three fix the pivot at the
 * centre, so their offset places the middle of the control. Labels and images opt out of raycasts,
 * while a button keeps them and nests its caption as a child. Each builder returns the new part by
 * reference so the caller can adjust it further.
 */
#include "content/menu_widgets.h"

namespace content::widgets {

engine::Object& control(engine::Scene& scene, const std::string& name, engine::Object* parent,
                        engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 offset,
                        engine::Vec2 size, bool raycast) {
  engine::Object& obj = scene.create_object(name, parent);
  auto& rect = obj.add_component<engine::ui::Rect>();
  rect.anchor = anchor;
  rect.pivot = pivot;
  rect.offset = offset;
  rect.size = size;
  rect.raycast_target = raycast;
  return obj;
}

engine::ui::Label& label(engine::Scene& scene, const std::string& name, engine::Object& parent,
                         const std::string& text, float font_size, engine::Vec2 offset,
                         engine::Vec2 size, engine::Color color, engine::Vec2 anchor) {
  engine::Object& obj = control(scene, name, &parent, anchor, {0.5f, 0.5f}, offset, size, false);
  auto& l = obj.add_component<engine::ui::Label>();
  l.text = text;
  l.font_size = font_size;
  l.color = color;
  return l;
}

engine::ui::Image& image(engine::Scene& scene, const std::string& name, engine::Object& parent,
                         const engine::Texture& texture, engine::Vec2 anchor, engine::Vec2 offset,
                         engine::Vec2 size, engine::Color tint) {
  engine::Object& obj = control(scene, name, &parent, anchor, {0.5f, 0.5f}, offset, size, false);
  auto& img = obj.add_component<engine::ui::Image>();
  img.texture = texture;
  img.color = tint;
  return img;
}

engine::ui::Button& button(engine::Scene& scene, const std::string& name, engine::Object& parent,
                           const std::string& caption, engine::Vec2 anchor, engine::Vec2 offset,
                           engine::Vec2 size, engine::Color color, std::function<void()> on_click,
                           float font_size) {
  engine::Object& obj = control(scene, name, &parent, anchor, {0.5f, 0.5f}, offset, size);
  auto& img = obj.add_component<engine::ui::Image>();
  img.color = color;
  auto& b = obj.add_component<engine::ui::Button>();
  // The button's normal colour repeats the image's colour so that both start out equal.
  b.normal_color = color;
  // An empty function is skipped, so a caller may pass none and add listeners later.
  if (on_click) b.add_listener(std::move(on_click));
  // With a zero offset, the default centre anchor and the button's own size, the caption stays
  // centred. An empty caption creates no child.
  if (!caption.empty()) label(scene, "Text", obj, caption, font_size, {}, size);
  return b;
}

}  // namespace content::widgets
