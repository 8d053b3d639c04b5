/*
 * Builds a hidden settings page with one row for each Settings key and a Back button. The loop
 * index serves as the key, as the index into the entry names and as the index into the page's
 * captions, so these orders must agree. Volume entries get a still row between a minus and a plus
 * button, while the others get one button that moves to the next value. Clicks reach Settings_Page
 * through a weak reference, and the page is returned inactive for the caller to open.
 */
#include "content/settings_page.h"

#include <algorithm>
#include <functional>

#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "progress/Settings_Page.h"

namespace content {

namespace ui = engine::ui;

namespace {

using engine::Color;
using engine::Settings;
using engine::Vec2;

const Color kRow{0.25f, 0.45f, 0.75f, 1.0f};
const Color kStep{0.3f, 0.36f, 0.5f, 1.0f};
const Color kBack{0.25f, 0.62f, 0.32f, 1.0f};
// The distance from one mouse row to the next, not a row's height: rows are 56 tall, which leaves
// gaps of 10.
constexpr float kRowHeight = 66.0f;
constexpr float kTop = -96.0f;

// Where the rows go. For fingers they are a finger tall, in two columns so that they fit a
// phone's height.
struct RowLayout {
  // toggle_width is for rows that are one button, value_width for the value between the volume
  // buttons, and step_x is how far those buttons are shifted to either side of the row's x.
  float step, height, top, toggle_width, value_width, step_x, step_width, column_x;
  int per_column;
  float box_width;
};
// With per_column equal to the number of settings the column stays 0, and a column_x of 0 puts
// that column in the middle.
constexpr RowLayout kMouseRows{kRowHeight, 56, kTop, 460, 300, 220, 96, 0, Settings::kCount, 640};
constexpr RowLayout kTouchRows{100, 88, -110, 440, 240, 176, 88, 250, 4, 1060};

}  // namespace

Settings_Page& build_settings_page(engine::Scene& scene, engine::Object& canvas) {
  engine::Object& page = ui::create_control(scene, &canvas,
                                            {.name = "Settings_Page",
                                             .anchor = {0.5f, 0.5f},
                                             .pivot = {0.5f, 0.5f},
                                             .offset = {},
                                             .size = {1280, 720}});
  auto& rect = *page.get_component<engine::ui::Rect>();
  rect.fill_parent = true;
  rect.sorting_order = 20;  // above the pause pages that open it
  // Laid out as a whole, so its rows stay put while the player tries the layouts.
  rect.follows_layout = false;
  page.add_component<engine::ui::Panel>().color = {0.03f, 0.03f, 0.05f, 0.75f};
  auto& sp = page.add_component<Settings_Page>();
  engine::Ref<Settings_Page> ref(&sp);

  const RowLayout& L = engine::ui::current_touch_layout() ? kTouchRows : kMouseRows;
  engine::Object& box = ui::create_control(scene, &page,
                                           {.name = "SettingsBox",
                                            .anchor = {0.5f, 0.5f},
                                            .pivot = {0.5f, 0.5f},
                                            .offset = {},
                                            .size = {L.box_width, 640}});
  box.add_component<engine::ui::Panel>().color = {0.12f, 0.12f, 0.16f, 0.97f};
  ui::create_label(
      scene, box,
      {.name = "Heading", .anchor = {0.5f, 1.0f}, .offset = {0, -20}, .size = {600, 56}},
      {.text = "Settings", .font_size = 44, .color = {1.0f, 0.85f, 0.4f, 1.0f}});

  for (int k = 0; k < Settings::kCount; ++k) {
    const auto key = static_cast<Settings::Key>(k);
    const int column = k / L.per_column, line = k % L.per_column;
    const float x = column == 0 ? -L.column_x : L.column_x;
    const float y = L.top - L.step * static_cast<float>(line);
    const std::string name = Settings::entries()[static_cast<std::size_t>(k)].name;
    const bool volume = key == Settings::MusicVolume || key == Settings::EffectsVolume;
    // A volume shows its value between - and +; every other row is one button that steps on.
    auto& row = ui::create_button(scene, box,
                                  {.name = name,
                                   .anchor = {0.5f, 1.0f},
                                   .offset = {x, y},
                                   .size = {volume ? L.value_width : L.toggle_width, L.height}},
                                  {.color = volume ? Color{0.2f, 0.22f, 0.3f, 1.0f} : kRow,
                                   .caption = Settings_Page::caption(key),
                                   .font_size = 28,
                                   .on_click = [ref, key, volume] {
                                     if (Settings_Page* p = ref.get(); p && !volume)
                                       p->Next_Value(key);
                                   }});
    // This row just shows the value. Its handler tests volume as well, so a click that still
    // arrived would change nothing.
    if (volume) row.interactable = false;
    // Stored under the key's index; without a Text child the entry is left untouched.
    if (engine::Object* text = row.object().find_child("Text"))
      sp.captions[k] = text->get_component<engine::ui::Label>();
    if (!volume) continue;
    // dir is both the side of the button and the direction passed to Step_Volume: with the mouse
    // layout -1 shifts minus to x - 220 and 1 shifts plus to x + 220.
    for (int dir : {-1, 1}) {
      ui::create_button(scene, box,
                        {.name = name + (dir < 0 ? "_down" : "_up"),
                         .anchor = {0.5f, 1.0f},
                         .offset = {x + static_cast<float>(dir) * L.step_x, y},
                         .size = {L.step_width, L.height}},
                        {.color = kStep,
                         .caption = dir < 0 ? "-" : "+",
                         .font_size = 40,
                         .on_click = [ref, key, dir] {
                           if (Settings_Page* p = ref.get()) p->Step_Volume(key, dir);
                         }});
    }
  }
  // At least 64 tall: mouse rows are 56, so the minimum applies, while touch rows give 88.
  ui::create_button(scene, box,
                    {.name = "Back",
                     .anchor = {0.5f, 0.0f},
                     .offset = {0, 52},
                     .size = {260, std::max(64.0f, L.height)}},
                    {.color = kBack, .caption = "Back", .font_size = 32, .on_click = [ref] {
                       if (Settings_Page* p = ref.get()) p->Close();
                     }});
  page.set_active(false);
  return sp;
}

}  // namespace content
