/*
 * Repaints button plates each frame from the state of the side menu and the weather controller,
 * storing nothing itself, so a plate cannot fall out of step with them.
 */
#include "sandbox/toggle_looks.h"

#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/Weather_Controller.h"

bool toggle_looks::slow_on() const {
  const SideMenu_Controller* m = menu.get();
  if (!m) return false;
  // While the pause page is open the running scale is zero, so the remembered speed is compared.
  const float speed =
      m->pause_hold.is_open() ? m->pause_hold.speed_before() : engine::time().time_scale();
  return speed == m->slow_Time;
}

void toggle_looks::late_update() {
  auto show = [this](engine::ui::Image* plate, bool on) {
    if (plate) plate->color = on ? on_color : off_color;
  };
  show(slow_plate.get(), slow_on());
  if (engine::ui::Image* c = clear_plate.get()) {
    const SideMenu_Controller* m = menu.get();
    c->color = m && m->clear_armed() ? confirm_color : off_color;
  }
  const Weather_Controller* w = weather.get();
  for (std::size_t i = 0; i < weather_plates.size(); ++i)
    show(weather_plates[i].get(), w && w->selected == static_cast<int>(i));
}
