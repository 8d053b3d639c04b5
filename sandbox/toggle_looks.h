#pragma once
// Buttons of a play scene that stand for a state in force look "on" while it holds: the slow
// button while the game runs slowly (also under the pause page), and the chosen weather; Clear
// everything shows that it waits for a second tap.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class SideMenu_Controller;
class Weather_Controller;

class toggle_looks : public engine::Component {
 public:
  engine::Ref<SideMenu_Controller> menu;
  engine::Ref<Weather_Controller> weather;
  engine::Ref<engine::ui::Image> slow_plate;
  engine::Ref<engine::ui::Image> clear_plate;
  /// Plates of the weather buttons, by weather index.
  std::vector<engine::Ref<engine::ui::Image>> weather_plates;
  // Drawn as they are: the content gives these buttons a white tint, so "off" matches the
  // other buttons' plate under their own tint.
  engine::Color off_color{0.017f, 0.017f, 0.029f, 0.77f};
  engine::Color on_color{0.95f, 0.68f, 0.18f, 0.95f};
  engine::Color confirm_color{0.85f, 0.2f, 0.18f, 0.95f};

  /// True while the game runs at the slow speed (or will again when the pause page closes).
  [[nodiscard]] bool slow_on() const;
  void late_update() override;
};
