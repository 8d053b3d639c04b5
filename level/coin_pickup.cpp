/*
 * Pays the amount into the side menu's balance and starts the coin animation at the first touch by
 * a collider tagged "body", then deactivates the object.
 */
#include "level/coin_pickup.h"

#include "engine/core/dump_fields.h"
#include "engine/core/object.h"
#include "progress/animation_coins_controll.h"
#include "sandbox/SideMenu_Controller.h"

void coin_pickup::on_trigger_enter(engine::Collider& other) {
  if (used || other.object().tag != "body") return;
  used = true;
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  if (menu) menu->Add_coins(amount);
  // The animation runs without a menu too, just with no audio source.
  if (animation_coins_controll* flight = animation_coins_controll::Instance())
    flight->Animate(true, engine::Vec3(object().position(), 0.0f), amount,
                    menu ? menu->music.get() : nullptr);
  object().set_active(false);
}

void coin_pickup::dump_fields(engine::DumpFields& out) const {
  out.field("amount", amount);
  out.field("used", used);
}
