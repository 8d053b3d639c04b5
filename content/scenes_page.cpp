#include "content/scenes_page.h"

#include <string>

#include "content/ui_build.h"
#include "engine/ui/ui.h"
#include "saves/scene_slots.h"
#include "saves/scenes_page_controller.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kRow{0.18f, 0.18f, 0.23f, 1.0f};
constexpr Color kSave{0.3f, 0.62f, 0.36f, 1.0f};
constexpr Color kLoad{0.26f, 0.45f, 0.75f, 1.0f};
constexpr Color kDelete{0.75f, 0.28f, 0.26f, 1.0f};
constexpr Color kShare{0.45f, 0.36f, 0.62f, 1.0f};

// Where the slots go. For fingers the box fits a phone, each slot has its buttons on a line
// of their own, a finger tall, and the slots scroll.
struct SlotLayout {
  Vec2 box;
  float close_height;
  float row_width, row_height, row_step;
  float button_width, button_height, button_step;
  float text_width;
  bool scrolls;
};
constexpr SlotLayout kMouseSlots{{1000, 680}, 52, 960, 64, 70, 112, 52, 120, 300, false};
constexpr SlotLayout kTouchSlots{{740, 460}, 70, 724, 144, 152, 136, 70, 144, 560, true};

}  // namespace

void build_scenes_page(engine::Scene& scene, engine::Object& canvas, engine::Object& controllers) {
  auto& page_ctl = scene.create_object("scenes_page_controller", &controllers)
                       .add_component<scenes_page_controller>();
  engine::Ref<scenes_page_controller> ctl(&page_ctl);
  const bool touch = engine::ui::current_touch_layout();
  const SlotLayout& L = touch ? kTouchSlots : kMouseSlots;

  // Bottom right, left of the capture buttons.
  auto& open =
      add_button(scene, canvas, "ScenesButton", {1.0f, 0.0f}, {1.0f, 0.0f}, {-200.0f, 20.0f},
                 {120.0f, touch ? 70.0f : 64.0f}, {0.16f, 0.16f, 0.2f, 0.92f});
  add_label(scene, open.object(), "Scenes", 24.0f);
  open.add_listener([ctl] {
    if (scenes_page_controller* c = ctl.get()) c->Toggle_Page();
  });

  // A page like the others: drawn over every HUD control, under the tooltips.
  engine::Object& page =
      add_control(scene, "Scenes_Page", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1280.0f, 720.0f});
  page.get_component<engine::ui::Rect>()->fill_parent = true;
  page.get_component<engine::ui::Rect>()->sorting_order = kPageOrder;
  page.add_component<engine::ui::Panel>().color = {0.0f, 0.0f, 0.0f, 0.6f};
  engine::Object& box =
      add_control(scene, "ScenesBox", page, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, L.box);
  box.add_component<engine::ui::Panel>().color = {0.12f, 0.12f, 0.16f, 0.97f};
  engine::Object& heading = add_control(scene, "Heading", box, {0.0f, 1.0f}, {0.0f, 1.0f},
                                        {24.0f, -8.0f}, {400.0f, 56.0f});
  heading.get_component<engine::ui::Rect>()->raycast_target = false;
  auto& heading_label = heading.add_component<engine::ui::Label>();
  heading_label.text = "Scenes";
  heading_label.font_size = 40.0f;
  heading_label.color = {1.0f, 0.85f, 0.4f, 1.0f};
  heading_label.align = engine::ui::TextAlign::Left;

  auto& close = add_button(scene, box, "Scenes_Close", {1.0f, 1.0f}, {1.0f, 1.0f}, {-12.0f, -10.0f},
                           {130.0f, L.close_height}, kShare);
  add_label(scene, close.object(), "Close", 26.0f);
  close.add_listener([ctl] {
    if (scenes_page_controller* c = ctl.get()) c->Toggle_Page();
  });

  engine::Object& message = add_control(scene, "Message", box, {0.0f, 0.0f}, {0.0f, 0.0f},
                                        {24.0f, 8.0f}, {L.box.x - 50.0f, 36.0f});
  message.get_component<engine::ui::Rect>()->raycast_target = false;
  auto& message_label = message.add_component<engine::ui::Label>();
  message_label.font_size = 22.0f;
  message_label.color = {0.95f, 0.95f, 0.8f, 1.0f};
  message_label.align = engine::ui::TextAlign::Left;
  page_ctl.message_text = &message_label;

  struct Action {
    const char* name;
    const char* text;
    Color color;
    void (scenes_page_controller::*fn)(int);
  };
  const Action actions[] = {
      {"Save", "Save here", kSave, &scenes_page_controller::Save_Here},
      {"Load", "Load", kLoad, &scenes_page_controller::Load},
      {"Delete", "Delete", kDelete, &scenes_page_controller::Delete},
      {"Export", "Export", kShare, &scenes_page_controller::Export},
      {"Import", "Import", kShare, &scenes_page_controller::Import},
  };
  // The slots' parent: the box, or a list scrolled by finger between the heading and the
  // message line.
  engine::Object* slots = &box;
  float first_y = -72.0f;
  if (L.scrolls) {
    engine::Object& view = add_control(scene, "Slots_Scroll", box, {0.5f, 1.0f}, {0.5f, 1.0f},
                                       {0.0f, -8.0f - L.close_height - 6.0f},
                                       {L.row_width, L.box.y - L.close_height - 64.0f});
    view.add_component<engine::ui::ScrollView>();
    slots = &add_control(scene, "Slots", view, {0.5f, 1.0f}, {0.5f, 1.0f}, {},
                         {L.row_width, L.row_step * static_cast<float>(saves::kSlots)});
    first_y = 0.0f;
  }
  for (int slot = 1; slot <= saves::kSlots; ++slot) {
    const std::string prefix = "Slot" + std::to_string(slot);
    engine::Object& row = add_control(scene, prefix, *slots, {0.5f, 1.0f}, {0.5f, 1.0f},
                                      {0.0f, first_y - L.row_step * static_cast<float>(slot - 1)},
                                      {L.row_width, L.row_height});
    row.add_component<engine::ui::Image>().color = kRow;
    // Picture and text on the slot's first line, centred when the buttons have one below.
    const Vec2 line{0.0f, touch ? 1.0f : 0.5f};
    const float line_y = touch ? -6.0f : 0.0f;
    engine::Object& picture =
        add_control(scene, "Picture", row, line, line, {6.0f, line_y}, {100.0f, 56.0f});
    picture.get_component<engine::ui::Rect>()->raycast_target = false;
    page_ctl.slot_pictures.emplace_back(&picture.add_component<engine::ui::Image>());
    engine::Object& text =
        add_control(scene, "Text", row, line, line, {116.0f, line_y + (touch ? 2.0f : 0.0f)},
                    {L.text_width, 60.0f});
    text.get_component<engine::ui::Rect>()->raycast_target = false;
    auto& label = text.add_component<engine::ui::Label>();
    label.font_size = 19.0f;
    label.color = {0.92f, 0.92f, 0.95f, 1.0f};
    label.align = engine::ui::TextAlign::Left;
    page_ctl.slot_texts.emplace_back(&label);
    for (int a = 0; a < static_cast<int>(std::size(actions)); ++a) {
      const Vec2 at = touch ? Vec2{1.0f, 0.0f} : Vec2{1.0f, 0.5f};
      auto& btn =
          add_button(scene, row, prefix + "_" + actions[a].name, at, at,
                     {-8.0f - L.button_step * static_cast<float>(4 - a), touch ? 4.0f : 0.0f},
                     {L.button_width, L.button_height}, actions[a].color);
      auto& btn_label = add_label(scene, btn.object(), actions[a].text, 20.0f);
      if (a == 0) page_ctl.save_texts.emplace_back(&btn_label);
      if (a == 2) page_ctl.delete_texts.emplace_back(&btn_label);
      auto fn = actions[a].fn;
      btn.add_listener([ctl, fn, slot] {
        if (scenes_page_controller* c = ctl.get()) (c->*fn)(slot);
      });
    }
  }
  page.set_active(false);
  page_ctl.Page = &page;
}

}  // namespace content
