/*
 * Keeps a list of the player colliders inside the pickup's area and turns their contacts into
 * weapon trades. The first contact trades at once and puts out the glow; after that a trade comes
 * only through Swipe_Weapon. Each entry offers the swap button in the side menu, and the button is
 * withdrawn when the list runs empty, whether the colliders left or were destroyed.
 */
#include "level/weopon_pickup.h"

#include <algorithm>

#include "bodies/Body_Controller.h"
#include "engine/core/dump_fields.h"
#include "level/hand_weapon.h"
#include "level/level_player.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"

namespace {
// Borrows the camera controller's music source, so without that controller or its source the clip
// is skipped and the trade still goes on.
void play_once(const engine::AudioClip& clip) {
  if (clip.empty()) return;
  cam_controll* cc = cam_controll::Instance();
  if (engine::AudioSource* music = cc ? cc->music() : nullptr) music->play_one_shot(clip, 1.0f);
}
}  // namespace

void weopon_pickup::trade() {
  play_once(change_Weapon_Sound);
  if (Body_Controller* player = level_player()) player->Change_Weopon(this);
}

void weopon_pickup::Swipe_Weapon() {
  trade();
}

void weopon_pickup::on_trigger_enter(engine::Collider& other) {
  if (other.object().tag != "body") return;
  // Removing an earlier entry of the same collider keeps it listed once; dead references are
  // cleared in the same pass.
  std::erase_if(touching_,
                [&](const engine::Ref<engine::Collider>& c) { return !c || c.get() == &other; });
  touching_.emplace_back(&other);
  if (SideMenu_Controller* menu = SideMenu_Controller::Instance())
    menu->Activate_Swipe_Weapon_Button(this, true);
  // The flag is never cleared here, so later entries stop at this line with just the button
  // offered.
  if (swiped_weopons) return;
  if (engine::Object* glow = lightEffect.get()) glow->set_active(false);
  swiped_weopons = true;
  trade();
}

void weopon_pickup::on_trigger_exit(engine::Collider& other) {
  if (other.object().tag != "body") return;
  std::erase_if(touching_,
                [&](const engine::Ref<engine::Collider>& c) { return !c || c.get() == &other; });
  hide_button_if_untouched();
}

void weopon_pickup::fixed_update() {
  if (touching_.empty()) return;
  // A destroyed collider sends no exit.
  const std::size_t before = touching_.size();
  // A collider already being destroyed counts as gone even while its reference still resolves.
  std::erase_if(touching_,
                [](const engine::Ref<engine::Collider>& c) { return !c || c->is_destroying(); });
  if (touching_.size() != before) hide_button_if_untouched();
}

void weopon_pickup::hide_button_if_untouched() {
  if (!touching_.empty()) return;
  // Another pickup may have taken the button over in the meantime, so it is hidden only while the
  // menu still points at this one.
  if (SideMenu_Controller* menu = SideMenu_Controller::Instance())
    if (menu->selected_weapon == this) menu->Activate_Swipe_Weapon_Button(nullptr, false);
}

void weopon_pickup::dump_fields(engine::DumpFields& out) const {
  out.field("swiped_weopons", swiped_weopons);
  const hand_weapon* w = weapon.get();
  out.field("weapon", w ? w->object().name : std::string());
}
