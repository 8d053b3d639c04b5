/*
 * Runs a start menu: its button handlers swap screens, play a click sound, load scenes or quit.
 * The first enable starts the ads service and makes level buttons usable according to the count
 * held by game_counter. Choosing a level goes back through that same counter, while the three map
 * buttons load their scenes directly.
 */
#include "level/Start_Controller.h"

#include <algorithm>

#include "engine/ads/ads.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "progress/game_counter.h"
#include "sandbox/ui_rotate.h"

// The flag is set before the counter is looked up, so a later enable does not repeat any of this,
// even after a failed lookup.
void Start_Controller::on_enable() {
  if (enabled_once_) return;
  enabled_once_ = true;
  engine::ads().initialise();
  game_counter* gc = game_counter::Instance();
  if (!gc) {
    engine::log_error("Start_Controller: no game_counter in the scene");
    return;
  }
  const int unlocked = gc->game_levels();
  if (unlocked < 2) return;
  const int buttons = static_cast<int>(levels.size());
  // Index 0 keeps the state it was built with. With 3 unlocked and 5 buttons, indices 1 and 2
  // become usable; the second bound keeps a count larger than the list from reading past its end.
  for (int j = 1; j < unlocked && j < buttons; ++j)
    if (auto* b = levels[static_cast<std::size_t>(j)].get()) b->interactable = true;
}

void Start_Controller::fixed_update() {
  // The phone's back key quits; on the desktop the window's close button does.
  if (engine::runtime().platform_name == "Android" && engine::input().key("Escape")) engine::quit();
}

void Start_Controller::click() {
  if (auto* m = music.get()) m->play_one_shot(click_sound);
}

// An unset screen is skipped, so the handlers can call this without checking.
void Start_Controller::show(const engine::Ref<engine::Object>& screen, bool on) {
  if (engine::Object* o = screen.get()) o->set_active(on);
}

void Start_Controller::spin(bool on) {
  if (ui_rotate* r = rotateBar.get()) r->rotate = on;
}

void Start_Controller::btn_Play_() {
  show(main_screen, false);
  show(chooseMap_, true);
  spin(true);
  click();
}

// Undoes btn_Play_, including the bar's rotation, which the levels screen handlers leave alone.
void Start_Controller::btn_Mpa_Back() {
  spin(false);
  show(chooseMap_, false);
  show(main_screen, true);
  click();
}

void Start_Controller::Btn_Map1() {
  click();
  engine::load_scene(1);
}

void Start_Controller::Btn_Map2() {
  click();
  engine::load_scene(2);
}

void Start_Controller::Btn_Map3() {
  click();
  engine::load_scene(3);
}

void Start_Controller::Show_Levels_Mode() {
  show(main_screen, false);
  click();
  show(Levels_Screen, true);
}

void Start_Controller::Hide_Levels_Mode() {
  show(main_screen, true);
  click();
  show(Levels_Screen, false);
}

// go_to_level takes no argument, so the chosen index is stored on the counter before the call.
void Start_Controller::Go_to_level(int index) {
  game_counter* gc = game_counter::Instance();
  if (!gc) {
    engine::log_error("Start_Controller: no game_counter in the scene");
    return;
  }
  gc->level_index = index;
  gc->go_to_level();
}

void Start_Controller::btn_Exit() {
  engine::quit();
}

// Counts the buttons that are interactable now, whether unlocked here or built that way; empty
// references are left out.
void Start_Controller::dump_fields(engine::DumpFields& out) const {
  int usable = 0;
  for (const auto& b : levels)
    if (b && b->interactable) ++usable;
  out.field("usable_levels", usable);
}
