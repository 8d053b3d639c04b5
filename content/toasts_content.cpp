/*
 * Builds two message boxes from one recipe: a dark translucent box, a label filling it and a toast
 * component that holds the label and its time. Both start with empty text.
 */
#include "content/toasts_content.h"

#include <string>

#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "sandbox/toast.h"

namespace content {

namespace ui = engine::ui;

namespace {

void add_toast(engine::Scene& scene, engine::Object& canvas, const std::string& name,
               engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 offset, engine::Vec2 size,
               float font, float seconds) {
  engine::Object& box = ui::create_control(
      scene, &canvas,
      {.name = name, .anchor = anchor, .pivot = pivot, .offset = offset, .size = size});
  // A message never takes a tap meant for what lies under it.
  box.get_component<engine::ui::Rect>()->raycast_target = false;
  box.add_component<engine::ui::Image>().color = {0.05f, 0.05f, 0.08f, 0.85f};
  auto& label =
      ui::create_label(scene, box, ui::filling(box, "Text"),
                       {.text = "", .font_size = font, .color = {1.0f, 0.9f, 0.55f, 1.0f}});
  auto& t = box.add_component<toast>();
  t.label = &label;
  t.seconds = seconds;
}

}  // namespace

// In both calls the pivot equals the anchor, so offsets run from the matching edge or corner of
// the canvas. CoinNote therefore starts 272 units from the left and 86 below the top, and covers
// 196 by 36 from there.
void add_toasts(engine::Scene& scene, engine::Object& canvas) {
  add_toast(scene, canvas, "Toast", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -230.0f}, {560.0f, 52.0f},
            28.0f, 2.5f);
  // Under the coin counter, where a gift coin lands.
  add_toast(scene, canvas, "CoinNote", {0.0f, 1.0f}, {0.0f, 1.0f}, {272.0f, -86.0f},
            {196.0f, 36.0f}, 22.0f, 2.5f);
}

}  // namespace content
