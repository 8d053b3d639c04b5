#pragma once
// Tool menu: a fold-out row of tool buttons and a main button showing the tool in force.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class toolMenu_Controller : public engine::Component {
 public:
  engine::Ref<engine::Object> ToolMenu;                   // scene
  engine::Ref<engine::ui::Image> mainBtn;                 // scene
  std::vector<engine::Ref<engine::ui::Image>> tool_btns;  // scene, by tool index
  int selected = 0;
  engine::Color normal_color;  // taken from mainBtn at start

  void start() override;
  void Tool_Select_(int index);
  void Toggle_ToolMenu();
};
