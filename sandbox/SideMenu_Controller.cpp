/*
 * Turns side bar taps and drags into calls on the controllers of props, livings, ropes, time and
 * level, and keeps the list that Return undoes. A drag spawns a held object; its release cancels
 * it over the bar, or drops it and appends its kind to game_Queue_Data. E_Q_count and L_Q_count
 * count the entries of each kind, so queue and counts have to change together. The page and flip
 * code keeps the mirroring of new objects in step with the icons shown.
 */
#include "sandbox/SideMenu_Controller.h"

#include <cstddef>
#include <string>

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "level/level_setup.h"
#include "level/weopon_pickup.h"
#include "progress/game_controller.h"
#include "progress/game_counter.h"
#include "progress/shop_page_controller.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"
#include "sandbox/LineDrawer.h"
#include "sandbox/Weather_Controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/item_card.h"
#include "sandbox/toast.h"

namespace {
// Also compared with the toast's text on the second tap, so that only this question is hidden and
// not some other message.
constexpr const char* kClearAsk = "Tap again to clear everything";
}  // namespace

engine::SingleInstance<SideMenu_Controller> SideMenu_Controller::instance_;

SideMenu_Controller* SideMenu_Controller::Instance() {
  return instance_.get();
}

void SideMenu_Controller::start() {
  // Toggle_Camera_Move overwrites the icon's color, so the normal one is kept here to be put back.
  if (engine::ui::Image* icon = Camera_Move_icon.get()) normal_move_color = icon->color;
  if (lockable_Living_Items.empty()) return;
  if (shop_page_controller* shop = shop_controller.get()) {
    // The shop holds this callback and may call it after the menu is gone; the Ref then gives
    // null, where a captured this would dangle.
    engine::Ref<SideMenu_Controller> self(this);
    shop->item_FinishMethod = [self](int index) {
      if (SideMenu_Controller* m = self.get()) m->item_unlocked(index);
    };
  }
  for (std::size_t i = 0; i < lockable_Living_Items.size(); ++i)
    if (item_card* card = lockable_Living_Items[i].get())
      card->set_item_card(this, static_cast<int>(i));
}

void SideMenu_Controller::update() {
  const engine::Input& in = engine::input();
  if (Pause_Page && (in.key_down("Escape") || in.key_down("AC Back"))) Toggle_Pause_Menu();
}

void SideMenu_Controller::on_destroy() {
  // Only the registered menu clears the slot, so destroying another one does not unregister it.
  if (instance_.get() == this) instance_.reset();
}

void SideMenu_Controller::dump_fields(engine::DumpFields& out) const {
  out.field("selected", selected);
  out.field("items_Flip", items_Flip);
  out.field("MouseIn_", MouseIn_);
  out.field("game_Queue_Data", game_Queue_Data.size());
  out.field("L_Q_count", L_Q_count);
  out.field("E_Q_count", E_Q_count);
  out.field("is_Normal_Sprite", is_Normal_Sprite);
  out.field("clothe_index", clothe_index);
  out.field("side_bar_open", MenuSide && MenuSide->active_self());
  out.field("pause_page_open", Pause_Page && Pause_Page->active_self());
  out.field("speed_before_pause", pause_hold.speed_before());
  out.field("clear_armed", clear_armed());
}

void SideMenu_Controller::click() {
  if (game_controller* gc = controller.get()) gc->play_click_effect();
}

void SideMenu_Controller::gift() {
  game_controller* gc = controller.get();
  if (!gc) return;
  // The counter's next time moves on only when a gift was given.
  const float next_before = gc->give_coins_counter;
  gc->give_Coins();
  if (gc->give_coins_counter != next_before)
    if (toast* t = coin_toast())
      t->show("+" + std::to_string(gc->give_coins_amount) + " for playing");
}

engine::Object* SideMenu_Controller::page_child(int page, int child) const {
  if (page < 0 || page >= static_cast<int>(items_Contents.size())) return nullptr;
  engine::ui::Rect* r = items_Contents[static_cast<std::size_t>(page)].get();
  return r ? r->object().child(child) : nullptr;
}

void SideMenu_Controller::Toggle_SideBar() {
  click();
  gift();
  engine::Object* side = MenuSide.get();
  if (!side) return;
  const bool open = side->active_self();
  side->set_active(!open);
  // open is the state before the toggle, so the button shows just when the bar is hidden.
  if (engine::Object* b = Items_Button.get()) b->set_active(open);
  // A bar that closes under the pointer no longer holds it.
  if (open) MouseIn_ = false;
}

void SideMenu_Controller::Item_Page_Switch(int index) {
  gift();
  click();
  if (index == selected) return;
  if (index < 0 || index >= static_cast<int>(items_Contents.size())) return;
  // The new page is looked up before the old one is hidden: an empty entry leaves the current page
  // up and selected unchanged.
  engine::ui::Rect* next = items_Contents[static_cast<std::size_t>(index)].get();
  if (!next) return;
  engine::ui::Rect* old = selected >= 0 && selected < static_cast<int>(items_Contents.size())
                              ? items_Contents[static_cast<std::size_t>(selected)].get()
                              : nullptr;
  if (old) old->object().set_active(false);
  next->object().set_active(true);
  // Pages are mirrored separately, so the flip is read back from the new page. Child 1 is the
  // first icon Flip_Menu turns; a scale x of -1 there gives items_Flip -1.
  if (engine::Object* c1 = next->object().child(1))
    items_Flip = c1->local_scale().x >= 0.0f ? 1 : -1;
  if (engine::ui::ScrollView* view = items_Scroll.get()) {
    // The scroll view scrolls its first child: only the shown page hangs under it.
    engine::Object& view_obj = view->object();
    // Only a page that really hangs under the view is moved out, to the view's own parent; one
    // placed elsewhere stays where it is.
    if (old && old->object().parent() == &view_obj)
      old->object().set_parent(view_obj.parent(), false);
    if (next->object().parent() != &view_obj) next->object().set_parent(&view_obj, false);
    // Both offsets are cleared, or the new page would open at the position the previous one was
    // scrolled to.
    next->offset = {};
    view->scroll = {};
  }
  selected = index;
}

// Returns the x scale from before the mirroring, so a caller that wants the new direction has to
// take the opposite sign.
float SideMenu_Controller::mirror_icon(engine::Object& icon) {
  engine::Vec2 s = icon.local_scale();
  icon.set_local_scale({-s.x, s.y});
  return s.x;
}

void SideMenu_Controller::Flip_Menu() {
  auto flip_from = [this](int page, int first, int last, bool track) {
    for (int i = first; i <= last; ++i) {
      engine::Object* icon = page_child(page, i);
      if (!icon) continue;
      float old_x = mirror_icon(*icon);
      // An icon that was at 1 is now at -1, so the flip becomes -1. The last icon turned decides.
      if (track) items_Flip = old_x > 0.0f ? -1 : 1;
    }
  };
  // Index of the page's last child, reached through child 0: eight children give 7. A missing or
  // empty page gives -1, which makes the loop in flip_from run zero times.
  auto last_child = [this](int page) {
    engine::Object* p = page_child(page, 0) ? page_child(page, 0)->parent() : nullptr;
    return p ? p->child_count() - 1 : -1;
  };
  // Page 6 is split: its icons 1 to 4 turn on their own here, while those from 5 on turn together
  // with page 0.
  if (selected == 6) {
    flip_from(6, 1, 4, true);
    return;
  }
  flip_from(selected, 1, last_child(selected), true);
  // Not tracked, because items_Flip has to describe page 0, the page being shown.
  if (selected == 0 && items_Contents.size() >= 7) flip_from(6, 5, last_child(6), false);
}

void SideMenu_Controller::set_Item_Flip(engine::Object* that) {
  if (!that) return;
  int f = items_Flip;
  // Clothes above index 4 follow page 0, as their icons do, so the direction is read from its
  // first icon. items_Flip speaks only for icons 1 to 4 while page 6 is shown.
  if (selected == 6 && clothe_index > 4)
    if (engine::Object* c1 = page_child(0, 1)) f = c1->local_scale().x >= 0.0f ? 1 : -1;
  engine::Vec2 s = that->local_scale();
  that->set_local_scale({s.x * static_cast<float>(f), s.y});
}

void SideMenu_Controller::BeginDrag_New_Explosive(int index) {
  if (props_controller* p = propsController.get()) p->new_Explosive(index);
}
void SideMenu_Controller::BeginDrag_New_Sword(int index) {
  if (props_controller* p = propsController.get()) p->new_Sword(index);
}
void SideMenu_Controller::BeginDrag_New_Gun(int index) {
  if (props_controller* p = propsController.get()) p->new_Gun(index);
}
void SideMenu_Controller::BeginDrag_New_Misc(int index) {
  if (props_controller* p = propsController.get()) p->new_Misc(index);
}
void SideMenu_Controller::BeginDrag_New_Machinery(int index) {
  if (props_controller* p = propsController.get()) p->new_Machinery(index);
}
void SideMenu_Controller::BeginDrag_New_Clothe(int index) {
  // Stored before the spawn because set_Item_Flip picks its direction by this index.
  clothe_index = index;
  if (props_controller* p = propsController.get()) p->new_Clothes(index);
}

void SideMenu_Controller::EndDrag_Prop_Release() {
  props_controller* p = propsController.get();
  if (!p) return;
  // Letting go over the bar means the drag was given up: the held prop is destroyed and nothing is
  // counted or queued.
  if (MouseIn_) {
    p->prop_Drag_Canceled();
    return;
  }
  // A drag whose spawn failed holds nothing: there is no drop to count or record.
  if (!p->on_Hold_Prop) {
    p->prop_Drag_Canceled();
    return;
  }
  if (game_controller* gc = controller.get()) ++gc->items_dropped;
  gift();
  p->prop_Drag_Released();
  // The count goes up with the entry, because Return_Explosive compares it with the size of the
  // registry: the third recorded prop makes it 3.
  game_Queue_Data.push_back(EXPLOSIVE_DATA);
  ++E_Q_count;
}

void SideMenu_Controller::Drag_To_Scene_Living(int index) {
  if (livings_controller* l = livingsController.get()) l->new_Living_Drag_Begin(index);
}

void SideMenu_Controller::Drag_Living_Release() {
  livings_controller* l = livingsController.get();
  if (!l) return;
  // Both cases end in a cancel, a release over the bar and a drag that holds nothing, so neither
  // leaves an entry for Return.
  if (MouseIn_ || !l->on_Hold_Living) {
    l->living_Drag_Canceled();
    return;
  }
  if (game_controller* gc = controller.get()) ++gc->items_dropped;
  gift();
  l->living_Drag_Released();
  game_Queue_Data.push_back(LIVING_DATA);
  ++L_Q_count;
}

void SideMenu_Controller::Mouse_enter() {
  MouseIn_ = true;
}
void SideMenu_Controller::Mouse_Exit() {
  MouseIn_ = false;
}

void SideMenu_Controller::Return_() {
  gift();
  click();
  Queue_Data_Return();
}

// Walks from the newest entry down until one is really taken back. An entry that fails is removed
// and counted down too, so one tap skips objects already gone. With a living below a prop,
// Return_Explosive(1) answering false leads straight on to Return_Living(1). Walking down also
// keeps the indices still to visit valid after each erase.
void SideMenu_Controller::Queue_Data_Return() {
  for (std::size_t i = game_Queue_Data.size(); i-- > 0;) {
    const int kind = game_Queue_Data[i];
    bool r = false;
    if (kind == EXPLOSIVE_DATA) {
      props_controller* p = propsController.get();
      r = p && p->Return_Explosive(E_Q_count);
      --E_Q_count;
    } else if (kind == LIVING_DATA) {
      livings_controller* l = livingsController.get();
      r = l && l->Return_Living(L_Q_count);
      --L_Q_count;
    } else {
      continue;
    }
    game_Queue_Data.erase(game_Queue_Data.begin() + static_cast<std::ptrdiff_t>(i));
    if (r) return;
  }
}

void SideMenu_Controller::Speed_Stop_Game() {
  engine::Time& t = engine::time();
  // Any speed but 1 counts as not normal, so from slow motion the first tap goes back to full
  // speed and only the second stops the game.
  if (t.time_scale() != 1.0f) {
    is_Normal_Sprite = true;
    t.set_time_scale(1.0f);
    if (engine::ui::Image* img = Speed_Pause_btn.get()) img->texture = pause_img;
    change_Gap_Img(2);
  } else {
    is_Normal_Sprite = false;
    t.set_time_scale(0.0f);
    if (engine::ui::Image* img = Speed_Pause_btn.get()) img->texture = play_img;
    change_Gap_Img(0);
  }
}

void SideMenu_Controller::Toggle_Speed_Low() {
  // After a stop the button still shows the play image, and this button can start the game too, so
  // the pause image is put back.
  if (!is_Normal_Sprite)
    if (engine::ui::Image* img = Speed_Pause_btn.get()) img->texture = pause_img;
  engine::Time& t = engine::time();
  // Slow motion is entered from full speed only: from 0 the first tap gives 1 and the second
  // slow_Time.
  if (t.time_scale() == 1.0f) {
    t.set_time_scale(slow_Time);
    change_Gap_Img(1);
  } else {
    t.set_time_scale(1.0f);
    change_Gap_Img(2);
  }
}

// Changes no image: it logs the new speed and, for the return to normal, also plays the click and
// tries for a gift. Slowing and stopping do neither.
void SideMenu_Controller::change_Gap_Img(int Val) {
  if (Val == 1) {
    engine::log_info("Timescale ", slow_Time);
  } else if (Val == 0) {
    engine::log_info("Timescale 0");
  } else {
    engine::log_info("Timescale 1");
    click();
    gift();
  }
}

void SideMenu_Controller::Toggle_Camera_Move() {
  click();
  gift();
  cam_controll* c = cam.get();
  if (!c) return;
  engine::ui::Image* icon = Camera_Move_icon.get();
  if (c->can_Move) {
    c->can_Move = false;
    if (icon) icon->color = camera_no_move_color;
  } else {
    c->can_Move = true;
    if (icon) icon->color = normal_move_color;
  }
}

// A negative time means that nothing was asked. The window is measured in real time, so it also
// runs out while the game is stopped.
bool SideMenu_Controller::clear_armed() const {
  if (clear_asked_at < 0.0f) return false;
  const float since = engine::time().real_time() - clear_asked_at;
  return since >= 0.0f && since <= kClearConfirmSeconds;
}

void SideMenu_Controller::Clear_Evrything() {
  click();
  gift();
  // Return cannot bring back what this removes, so it takes a second tap.
  if (!clear_armed()) {
    // A tap after the window has run out lands here again and starts a new one, so two taps far
    // apart clear nothing.
    clear_asked_at = engine::time().real_time();
    if (toast* t = message_toast()) t->show(kClearAsk);
    return;
  }
  // Disarmed before the clearing, so a third quick tap asks again.
  clear_asked_at = -1.0f;
  // The ask would otherwise stay up over the cleared scene.
  if (toast* t = message_toast(); t && t->showing() && t->text() == kClearAsk) t->hide();
  if (livings_controller* l = livingsController.get()) l->Destroy_All();
  if (props_controller* p = propsController.get()) p->Destroy_All();
  if (LineDrawer* d = line_Controll.get()) d->Delete_All_ropes();
  // The entries stand for objects just destroyed; queue and both counts start again from zero
  // together, or later drops would no longer match the registries.
  game_Queue_Data.clear();
  L_Q_count = 0;
  E_Q_count = 0;
}

// Takes effect at the first tap, unlike Clear_Evrything. Only the living entries leave the queue;
// the props keep theirs in order, so Return still works on them.
void SideMenu_Controller::Clear_Living() {
  click();
  gift();
  if (livings_controller* l = livingsController.get()) l->Destroy_All();
  if (L_Q_count == 0) return;
  for (std::size_t i = game_Queue_Data.size(); i-- > 0;)
    if (game_Queue_Data[i] == LIVING_DATA)
      game_Queue_Data.erase(game_Queue_Data.begin() + static_cast<std::ptrdiff_t>(i));
  L_Q_count = 0;
}

void SideMenu_Controller::Toggle_Pause_Menu() {
  click();
  gift();
  engine::Object* page = Pause_Page.get();
  if (!page) return;
  const bool open = !page->active_self();
  page->set_active(open);
  // The page covers the controls a player would need to react, so play stops under it. A
  // level keeps its own pause (it also drops the keys pressed on the page).
  if (level_setup* l = level_controlls.get())
    l->pause_changed(open);
  else if (open)
    pause_hold.open();
  else
    pause_hold.close();
}

void SideMenu_Controller::Exit() {
  pause_hold.drop();
  // Time is shared beyond this scene, so leaving from the pause page without this could start the
  // next scene stopped.
  engine::time().set_time_scale(1.0f);
  click();
  gift();
  engine::load_scene(0);
}

void SideMenu_Controller::Change_weather(int index) {
  if (Weather_Controller* w = weather.get()) w->ChangeWeather(index);
}

void SideMenu_Controller::Show_Shop_Page() {
  if (shop_page_controller* shop = shop_controller.get()) shop->Show_Shop_Page();
}

void SideMenu_Controller::item_unlocked(int index) {
  if (lockable_Living_Items.empty()) return;
  // The index is the card's position in the list, as handed out in start. One out of range is
  // logged and unlocks nothing.
  if (index >= 0 && index < static_cast<int>(lockable_Living_Items.size())) {
    if (item_card* card = lockable_Living_Items[static_cast<std::size_t>(index)].get())
      card->item_Unlocked();
    return;
  }
  engine::log_error("Error in indexing here");
}

void SideMenu_Controller::Add_coins(int amount) {
  if (game_controller* gc = controller.get()) gc->Add_coins(amount);
}

void SideMenu_Controller::Hide_coin_reward_page() {
  // The registered menu's page is the one hidden, even when the call comes in on another menu;
  // this one serves only if none is registered.
  SideMenu_Controller* self = Instance();
  if (!self) self = this;
  if (engine::Object* page = self->coin_reward_page.get()) page->set_active(false);
}

void SideMenu_Controller::WatchAd_CoinsReward() {
  if (game_controller* gc = controller.get()) gc->WatchAd_CoinsReward();
}

void SideMenu_Controller::Attack_btn() {
  // The same throttle as the Return key: both go through the level's tmp_timer.
  if (level_setup* l = level_controlls.get()) l->Attack();
}

void SideMenu_Controller::Jump_() {
  if (level_setup* l = level_controlls.get()) l->Jump();
}

void SideMenu_Controller::Activate_Swipe_Weapon_Button(weopon_pickup* that, bool show) {
  if (engine::Object* b = Swipe_Weopn_Button.get()) b->set_active(show);
  // Stored on hiding too, so what the caller passes then is what Swipe_Weopon would act on next.
  selected_weapon = that;
}

void SideMenu_Controller::Swipe_Weopon() {
  if (weopon_pickup* p = selected_weapon.get()) p->Swipe_Weapon();
}

void SideMenu_Controller::revive() {
  if (level_setup* l = level_controlls.get()) l->revive();
}

void SideMenu_Controller::Restart() {
  if (game_counter* gc = game_counter::Instance()) gc->go_to_level();
}

void SideMenu_Controller::Next_Level() {
  if (game_counter* gc = game_counter::Instance()) {
    // The level is advanced before the jump; go_to_level alone is what Restart uses to play the
    // same one again.
    gc->add_level();
    gc->go_to_level();
  }
}
