/*
 * Builds the save-slot page of a scene: an opening button on the canvas, a dimmed page with a box
 * in it, and one row per slot with picture, text and five buttons. A controller is created first,
 * and clicks reach it through a weak reference with the slot's number bound in. In return the
 * controller is given pointers to the message label, the slot pictures and texts, and the Save and
 * Delete captions. Mouse and touch share one build path and differ by a table of sizes plus a few
 * inline choices. The page starts hidden and is shown through Toggle_Page.
 */
#include "content/scenes_page.h"

#include <string>

#include "content/overlay_orders.h"
#include "engine/core/weak_bind.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "saves/scene_slots.h"
#include "saves/scenes_page_controller.h"

namespace content {

namespace ui = engine::ui;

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
  // The message line and the touch list take their sizes from the box, so a change here resizes
  // them too.
  Vec2 box;
  // Also decides where the touch list begins: 14 units plus this height below the top of the box.
  float close_height;
  float row_width, row_height, row_step;
  // Five buttons need four steps, one width and the 8 units kept free on the right: 4 * 144 + 136
  // + 8 = 720, which just fits the 724 wide touch row.
  float button_width, button_height, button_step;
  float text_width;
  bool scrolls;
};
// Without scrolling the box has room for eight rows: the eighth ends 72 + 7 * 70 + 64 = 626 units
// down, and the message line starts 680 - 44 = 636 down. A ninth would end at 696, outside the
// box.
constexpr SlotLayout kMouseSlots{{1000, 680}, 52, 960, 64, 70, 112, 52, 120, 300, false};
// In a row 144 tall the buttons cover 4 to 74 units from the bottom and the picture 82 to 138, so
// the two lines stay 8 apart. Taller buttons need a taller row.
constexpr SlotLayout kTouchSlots{{740, 460}, 70, 724, 144, 152, 136, 70, 144, 560, true};

}  // namespace

void build_scenes_page(engine::Scene& scene, engine::Object& canvas, engine::Object& controllers) {
  auto& page_ctl = scene.create_object("scenes_page_controller", &controllers)
                       .add_component<scenes_page_controller>();
  // Listeners outlive this function, so they hold this reference instead of a plain pointer and
  // test what it gives before calling through it.
  engine::Ref<scenes_page_controller> ctl(&page_ctl);
  // Read once, so that the table and the inline touch choices below agree for the whole page.
  const bool touch = engine::ui::current_touch_layout();
  const SlotLayout& L = touch ? kTouchSlots : kMouseSlots;

  // Bottom right, left of the capture buttons.
  auto& open = ui::create_button(scene, canvas,
                                 {.name = "ScenesButton",
                                  .anchor = {1.0f, 0.0f},
                                  .pivot = {1.0f, 0.0f},
                                  .offset = {-200.0f, 20.0f},
                                  .size = {120.0f, touch ? 70.0f : 64.0f}},
                                 {.color = {0.16f, 0.16f, 0.2f, 0.92f}});
  ui::create_label(scene, open.object(), ui::filling(open.object(), "Text"),
                   {.text = "Scenes", .font_size = 24.0f});
  // Close below calls the same toggle, so neither button needs to know whether the page is
  // showing.
  open.add_listener([ctl] {
    if (scenes_page_controller* c = ctl.get()) c->Toggle_Page();
  });

  // A page like the others: drawn over every HUD control, under the tooltips.
  engine::Object& page = ui::create_control(scene, &canvas,
                                            {.name = "Scenes_Page",
                                             .anchor = {0.5f, 0.5f},
                                             .pivot = {0.5f, 0.5f},
                                             .offset = {},
                                             .size = {1280.0f, 720.0f}});
  // The dimming panel has to cover the canvas whatever its size; the 1280 by 720 above is no
  // limit.
  page.get_component<engine::ui::Rect>()->fill_parent = true;
  page.get_component<engine::ui::Rect>()->sorting_order = kPageOrder;
  page.add_component<engine::ui::Panel>().color = {0.0f, 0.0f, 0.0f, 0.6f};
  engine::Object& box = ui::create_control(scene, &page,
                                           {.name = "ScenesBox",
                                            .anchor = {0.5f, 0.5f},
                                            .pivot = {0.5f, 0.5f},
                                            .offset = {},
                                            .size = L.box});
  box.add_component<engine::ui::Panel>().color = {0.12f, 0.12f, 0.16f, 0.97f};
  engine::Object& heading = ui::create_control(scene, &box,
                                               {.name = "Heading",
                                                .anchor = {0.0f, 1.0f},
                                                .pivot = {0.0f, 1.0f},
                                                .offset = {24.0f, -8.0f},
                                                .size = {400.0f, 56.0f}});
  heading.get_component<engine::ui::Rect>()->raycast_target = false;
  auto& heading_label = heading.add_component<engine::ui::Label>();
  heading_label.text = "Scenes";
  heading_label.font_size = 40.0f;
  heading_label.color = {1.0f, 0.85f, 0.4f, 1.0f};
  heading_label.align = engine::ui::TextAlign::Left;

  auto& close = ui::create_button(scene, box,
                                  {.name = "Scenes_Close",
                                   .anchor = {1.0f, 1.0f},
                                   .pivot = {1.0f, 1.0f},
                                   .offset = {-12.0f, -10.0f},
                                   .size = {130.0f, L.close_height}},
                                  {.color = kShare});
  ui::create_label(scene, close.object(), ui::filling(close.object(), "Text"),
                   {.text = "Close", .font_size = 26.0f});
  close.add_listener([ctl] {
    if (scenes_page_controller* c = ctl.get()) c->Toggle_Page();
  });

  // The top edge lies 8 + 36 = 44 units above the bottom of the box, which is the limit the slots
  // must keep to.
  engine::Object& message = ui::create_control(scene, &box,
                                               {.name = "Message",
                                                .anchor = {0.0f, 0.0f},
                                                .pivot = {0.0f, 0.0f},
                                                .offset = {24.0f, 8.0f},
                                                .size = {L.box.x - 50.0f, 36.0f}});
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
  // The order matters twice: it is the left to right order on the row, and the loop below picks
  // out Save and Delete by their positions 0 and 2. A sixth entry would also need the 4 in the
  // offset formula changed, or its button would stand outside the row.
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
  // Mouse rows start 72 units down, 10 below the close button, which ends at 10 + 52 = 62.
  float first_y = -72.0f;
  if (L.scrolls) {
    // The view starts 8 + 70 + 6 = 84 units down and is 460 - 70 - 64 = 326 tall, so it ends 50
    // above the bottom, 6 clear of the message line.
    engine::Object& view =
        ui::create_control(scene, &box,
                           {.name = "Slots_Scroll",
                            .anchor = {0.5f, 1.0f},
                            .pivot = {0.5f, 1.0f},
                            .offset = {0.0f, -8.0f - L.close_height - 6.0f},
                            .size = {L.row_width, L.box.y - L.close_height - 64.0f}});
    view.add_component<engine::ui::ScrollView>();
    // As tall as its rows together, which gives the view its scrolling range; its width equals the
    // view's.
    slots = &ui::create_control(
        scene, &view,
        {.name = "Slots",
         .anchor = {0.5f, 1.0f},
         .pivot = {0.5f, 1.0f},
         .size = {L.row_width, L.row_step * static_cast<float>(saves::kSlots)}});
    // Rows now count from the top of the list, which already lies below the heading.
    first_y = 0.0f;
  }
  // Slots count from 1 in names and callbacks, while the controller's vectors fill from 0: slot 3
  // lands at index 2. The rows must be built in order for this to hold.
  for (int slot = 1; slot <= saves::kSlots; ++slot) {
    const std::string prefix = "Slot" + std::to_string(slot);
    engine::Object& row =
        ui::create_control(scene, slots,
                           {.name = prefix,
                            .anchor = {0.5f, 1.0f},
                            .pivot = {0.5f, 1.0f},
                            .offset = {0.0f, first_y - L.row_step * static_cast<float>(slot - 1)},
                            .size = {L.row_width, L.row_height}});
    row.add_component<engine::ui::Image>().color = kRow;
    // Picture and text on the slot's first line, centred when the buttons have one below.
    const Vec2 line{0.0f, touch ? 1.0f : 0.5f};
    // On touch the anchor is the row's top edge, so the picture is pushed 6 units down; a centred
    // one needs no shift.
    const float line_y = touch ? -6.0f : 0.0f;
    engine::Object& picture = ui::create_control(scene, &row,
                                                 {.name = "Picture",
                                                  .anchor = line,
                                                  .pivot = line,
                                                  .offset = {6.0f, line_y},
                                                  .size = {100.0f, 56.0f}});
    picture.get_component<engine::ui::Rect>()->raycast_target = false;
    // This vector, slot_texts, save_texts and delete_texts each gain one entry per slot, so one
    // index means the same slot in all four.
    page_ctl.slot_pictures.emplace_back(&picture.add_component<engine::ui::Image>());
    engine::Object& text = ui::create_control(scene, &row,
                                              {.name = "Text",
                                               .anchor = line,
                                               .pivot = line,
                                               .offset = {116.0f, line_y + (touch ? 2.0f : 0.0f)},
                                               .size = {L.text_width, 60.0f}});
    text.get_component<engine::ui::Rect>()->raycast_target = false;
    auto& label = text.add_component<engine::ui::Label>();
    label.font_size = 19.0f;
    label.color = {0.92f, 0.92f, 0.95f, 1.0f};
    label.align = engine::ui::TextAlign::Left;
    page_ctl.slot_texts.emplace_back(&label);
    for (int a = 0; a < static_cast<int>(std::size(actions)); ++a) {
      const Vec2 at = touch ? Vec2{1.0f, 0.0f} : Vec2{1.0f, 0.5f};
      // Offsets count back from the last button: with the mouse step of 120, Import (a = 4) sits
      // at -8 and Save (a = 0) at -8 - 480 = -488.
      auto& btn = ui::create_button(
          scene, row,
          {.name = prefix + "_" + actions[a].name,
           .anchor = at,
           .pivot = at,
           .offset = {-8.0f - L.button_step * static_cast<float>(4 - a), touch ? 4.0f : 0.0f},
           .size = {L.button_width, L.button_height}},
          {.color = actions[a].color});
      auto& btn_label = ui::create_label(scene, btn.object(), ui::filling(btn.object(), "Text"),
                                         {.text = actions[a].text, .font_size = 20.0f});
      if (a == 0) page_ctl.save_texts.emplace_back(&btn_label);
      if (a == 2) page_ctl.delete_texts.emplace_back(&btn_label);
      auto fn = actions[a].fn;
      // The slot number is bound into the call, so the controller learns which row was pressed
      // without looking at the button.
      btn.add_listener(engine::bind_weak(ctl, fn, slot));
    }
  }
  page.set_active(false);
  page_ctl.Page = &page;
}

}  // namespace content
