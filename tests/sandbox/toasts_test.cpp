// Taps whose effect is not plain from the scene say what happened: Clear everything asks for a
// second tap, Auto says that Activate fires, a gift coin says why, and a buy with too few
// coins says so on its card.
#include <gtest/gtest.h>

#include <string>

#include "bodies/item.h"
#include "content/scenes.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "progress/game_controller.h"
#include "props/props_controller.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/toast.h"

namespace {

// Loads scene 1 from the full content, sets off the action behind a tap and reads the message
// object that should answer it. named looks the object up by name and finds it even while it is
// hidden, so a test can hold on to a toast before, during and after its message. expect_shown
// checks the flag, the object and the text together, since a toast could hold the right text and
// still not be visible.
class Toasts : public ::testing::Test {
 protected:
  engine::testing::Harness h;
  SideMenu_Controller* menu = nullptr;
  void SetUp() override {
    content::register_scenes(h.runtime());
    h.runtime().load_scene(1);
    h.frame(2);
    menu = engine::find_object_of_type<SideMenu_Controller>();
    ASSERT_NE(menu, nullptr);
  }
  toast* named(const std::string& name) {
    engine::Object* o = h.scene().find(name);
    // Null means either no such object or one without a toast, so a single check in the caller
    // covers both.
    return o ? o->get_component<toast>() : nullptr;
  }
  // Shown now, with the text, and on screen as a control.
  static void expect_shown(const toast* t, const std::string& text) {
    // A failed ASSERT leaves this helper only, not the test that called it; it keeps the lines
    // below from reading through null.
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->showing());
    EXPECT_TRUE(t->object().active_in_hierarchy());
    EXPECT_EQ(t->text(), text);
  }
};

TEST_F(Toasts, ClearEverythingAsksForASecondTapAndTheMessageGoes) {
  toast* t = named("Toast");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->object().active_self());
  menu->Clear_Evrything();
  h.frame();
  expect_shown(t, "Tap again to clear everything");
  // Waits by the toast's own length plus 0.2 s, so the test still holds when that length is
  // changed.
  h.run_for(t->seconds + 0.2f);
  EXPECT_FALSE(t->showing());
  EXPECT_FALSE(t->object().active_self());
}

TEST_F(Toasts, TheSecondTapClearsAndTakesTheAskAway) {
  toast* t = named("Toast");
  ASSERT_NE(t, nullptr);
  auto* props = engine::find_object_of_type<props_controller>();
  ASSERT_NE(props, nullptr);
  props->new_Gun(0);
  // Taken while the gun is in hand, as on_Hold_Prop is the way to reach it; the Ref later tells
  // whether the gun still exists.
  engine::Ref<engine::Object> gun(&props->on_Hold_Prop->object());
  props->prop_Drag_Released();
  h.frame();
  menu->Clear_Evrything();
  h.frame();
  expect_shown(t, "Tap again to clear everything");
  EXPECT_TRUE(gun) << "the first tap only asks";
  menu->Clear_Evrything();
  h.frame();
  EXPECT_FALSE(gun);
  EXPECT_FALSE(t->showing());
  EXPECT_FALSE(t->object().active_self());
}

TEST_F(Toasts, SwitchingAGunToAutoSaysActivateFiresIt) {
  auto* props = engine::find_object_of_type<props_controller>();
  auto* cc = engine::find_object_of_type<cam_controll>();
  ASSERT_TRUE(props && cc);
  props->new_Gun(0);
  item* gun = props->on_Hold_Prop.get();
  ASSERT_NE(gun, nullptr);
  props->prop_Drag_Released();
  h.frame();
  // item_Auto acts on the selected item, so the selection has to come first.
  cc->set_Selected_item(gun);
  cc->item_Auto();
  ASSERT_TRUE(gun->is_Auto);
  expect_shown(named("Toast"), "Auto on: Activate fires it");
}

TEST_F(Toasts, AGiftCoinSaysWhyByTheCounter) {
  auto* gc = engine::find_object_of_type<game_controller>();
  ASSERT_NE(gc, nullptr);
  toast* note = named("CoinNote");
  menu->Toggle_SideBar();  // no drops yet: no gift, no note
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->showing());
  // Meets both conditions of the gift, enough drops and a counter run down to zero; the next
  // toggle of the bar then hands it out.
  gc->items_dropped = gc->items_count_before_prize;
  gc->give_coins_counter = 0.0f;  // the first gift is due
  menu->Toggle_SideBar();
  h.frame();
  expect_shown(note, "+" + std::to_string(gc->give_coins_amount) + " for playing");
}

TEST_F(Toasts, BuyingWithTooFewCoinsSaysSoOnTheCard) {
  engine::Object* card = h.scene().find("Card_0");
  ASSERT_NE(card, nullptr);
  engine::Object* buy = card->find_child("buy_Btn");
  engine::Object* note = card->find_child("NotEnough");
  ASSERT_TRUE(buy && note);
  menu->Show_Shop_Page();
  h.frame();
  // No coins are set here, so the test relies on a new game holding less than this card costs.
  buy->get_component<engine::ui::Button>()->click();
  h.frame();
  expect_shown(note->get_component<toast>(), "Not enough coins");
}

}  // namespace
