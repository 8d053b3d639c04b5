/*
 * Copies the chosen tool's picture onto the main button and folds the tool row in or out. Choosing
 * the current tool again changes nothing, including tool 0 at the start.
 */
#include "sandbox/toolMenu_Controller.h"

void toolMenu_Controller::start() {
  if (engine::ui::Image* btn = mainBtn.get()) normal_color = btn->color;
}

void toolMenu_Controller::Tool_Select_(int index) {
  if (index == selected) return;
  selected = index;
  engine::ui::Image* btn = mainBtn.get();
  if (!btn) return;
  if (index >= 0 && index < static_cast<int>(tool_btns.size())) {
    if (engine::ui::Image* tool = tool_btns[static_cast<std::size_t>(index)].get())
      btn->texture = tool->texture;
  }
  // Indexes below 3 keep the button's own tint; higher ones show their picture untinted in white.
  btn->color = index < 3 ? normal_color : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void toolMenu_Controller::Toggle_ToolMenu() {
  if (engine::Object* menu = ToolMenu.get()) menu->set_active(!menu->active_self());
}
