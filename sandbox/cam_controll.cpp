/*
 * Pans and zooms the camera, holds the tool in GAME_STATE and runs the item menu. late_update
 * handles one-finger panning and pinching, fixed_update the scroll wheel, and both end in
 * keep_view_in_walls, so the walls have the last word over the borders. The pointer events keep
 * touching_Screen, which panning needs, and a quick second click opens the menu for the item last
 * passed to set_Selected_item. Opening it stops time; its actions run on that item, then close the
 * menu and restart time. In the rope state, presses and releases drive the side menu's LineDrawer
 * instead.
 */
#include "sandbox/cam_controll.h"

#include <cmath>

#include "bodies/item.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "sandbox/LineDrawer.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/item_menu.h"

namespace {

// Below the minimum gives the minimum, otherwise above the maximum gives the maximum; a
// reversed range therefore never fails.
float clamp_to(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

void unpause() {
  if (engine::time().time_scale() == 0.0f) engine::time().set_time_scale(1.0f);
}

}  // namespace

engine::SingleInstance<cam_controll> cam_controll::instance_;

cam_controll* cam_controll::Instance() {
  return instance_.get();
}

engine::AudioSource* cam_controll::music() const {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  return menu ? menu->music.get() : nullptr;
}

LineDrawer* cam_controll::line_Controll() const {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  return menu ? menu->line_Controll.get() : nullptr;
}

void cam_controll::start() {
  // Both markers are needed; with either absent, the bounds and borders keep their earlier values.
  // The offset's x shifts the left border and its y the right one: markers at 0 and 40 with offset
  // (2, -3) give borders 2 and 37.
  if (MinX_object && MaxX_object) {
    Min_X = MinX_object->position().x;
    Max_X = MaxX_object->position().x;
    borderLeft = Min_X + x_border_offset.x;
    borderRight = x_border_offset.y + Max_X;
  }
  cam = engine::Camera::main();
}

void cam_controll::late_update() {
  // An item destroyed in the middle of its drag gives back the panning it took.
  if (drag_holder.was_set() && (!drag_holder || drag_holder->is_destroying())) {
    drag_holder.reset();
    can_drag = true;
  }
  // Panning needs the move tool and a free drag, while pinching works with every tool. One wants
  // exactly one touch and the other exactly two, so they do not both move the camera in a frame.
  if (GAME_STATE == MOVE_STATE && can_Move && can_drag) Cam_Drag();
  if (can_zoom) Cam_pinch();
}

void cam_controll::fixed_update() {
  if (can_zoom) Cam_zoom();
}

void cam_controll::on_destroy() {
  // A second controller being destroyed must not clear the reference to the one in use.
  if (instance_.get() == this) instance_.reset();
}

void cam_controll::Cam_Drag() {
  const engine::Input& in = engine::input();
  if (in.touch_count() != 1) return;
  if (!touching_Screen) {
    Drag = false;
    return;
  }
  engine::Camera* c = cam.get();
  if (!c) return;
  engine::Object& cam_obj = c->object();
  const float depth = cam_obj.z;
  engine::Vec2 screen = in.pointer_position();
  engine::Vec3 under(c->screen_to_world(screen), depth);
  // The pointer's offset from the camera centre, which the camera's own movement does not change.
  // Origin is the world point grabbed on the first frame, so Origin minus this offset brings that
  // point back under the pointer: grabbed at x 5, with the pointer now 2 right of centre, the
  // camera goes to 3.
  Diference = under - engine::Vec3(cam_obj.position(), depth);
  if (!Drag) {
    Drag = true;
    Origin = engine::Vec3(c->screen_to_world(screen), depth);
  }
  engine::Vec3 target = Origin - Diference;
  cam_obj.set_position(
      {clamp_to(target.x, borderLeft, borderRight), clamp_to(target.y, borderDown, borderUp)});
  keep_view_in_walls();
}

void cam_controll::keep_view_in_walls() {
  if (!(wall_Right > wall_Left) || !(wall_Up > wall_Down)) return;
  engine::Camera* c = cam.get();
  if (!c) return;
  const float half_h = c->orthographic_size;
  const float half_w = half_h * c->aspect();
  engine::Vec2 p = c->object().position();
  auto hold = [](float v, float lo, float hi) {
    // A view wider than the room stays centred on it.
    return lo > hi ? (lo + hi) * 0.5f : clamp_to(v, lo, hi);
  };
  // With walls at -10 and 10, margin 1 and half width 4, the centre may run from -7 to 7. At half
  // width 12 the limits cross (1 and -1) and the camera sits at 0.
  p.x = hold(p.x, wall_Left - view_margin + half_w, wall_Right + view_margin - half_w);
  p.y = hold(p.y, wall_Down - view_margin + half_h, wall_Up + view_margin - half_h);
  if (p != c->object().position()) c->object().set_position(p);
}

void cam_controll::Cam_zoom() {
  engine::Camera* c = cam.get();
  if (!c) return;
  const engine::Input& in = engine::input();
  // Two fingers zoom in Cam_pinch, once per frame with the fingers' own movement.
  if (in.touch_count() == 2) return;
  // The sign is turned because a smaller orthographic size is a closer view: a positive wheel
  // value zooms in.
  Zoom(-in.scroll_wheel(), MouseZoomSpeed);
  if (c->orthographic_size < ZoomMinBound)
    c->orthographic_size = ZoomMinBound;
  else if (c->orthographic_size > ZoomMaxBound)
    c->orthographic_size = ZoomMaxBound;
  keep_view_in_walls();
}

void cam_controll::Cam_pinch() {
  const engine::Input& in = engine::input();
  engine::Camera* c = cam.get();
  if (!c || in.touch_count() != 2) return;
  // A one-finger pan resumes from where the fingers leave the view, not from before them.
  Drag = false;
  const engine::Touch t0 = in.touch(0);
  const engine::Touch t1 = in.touch(1);
  const engine::Vec2 prev0 = t0.position - t0.delta, prev1 = t1.position - t1.delta;
  const float prev = engine::distance(prev0, prev1);
  const float now = engine::distance(t0.position, t1.position);
  if (prev < 1.0f || now < 1.0f) return;
  // The world point under the fingers' old midpoint ends under their new one, at the size
  // that keeps the world between them the same: zoom and pan follow the fingers one to one.
  const engine::Vec2 anchor = c->screen_to_world((prev0 + prev1) * 0.5f);
  // Fingers going from 200 to 250 apart turn size 5 into 4. The size must change before the next
  // screen_to_world call, which has to measure with the new zoom.
  c->orthographic_size = clamp_to(c->orthographic_size * prev / now, ZoomMinBound, ZoomMaxBound);
  const engine::Vec2 under = c->screen_to_world((t0.position + t1.position) * 0.5f);
  engine::Object& cam_obj = c->object();
  const engine::Vec2 target = cam_obj.position() + (anchor - under);
  cam_obj.set_position(
      {clamp_to(target.x, borderLeft, borderRight), clamp_to(target.y, borderDown, borderUp)});
  keep_view_in_walls();
}

void cam_controll::Zoom(float deltaMagnitudeDiff, float speed) {
  engine::Camera* c = cam.get();
  if (!c) return;
  float size = c->orthographic_size + deltaMagnitudeDiff * speed * engine::time().delta_time();
  c->orthographic_size = clamp_to(size, ZoomMinBound, ZoomMaxBound);
}

engine::Vec2 cam_controll::get_Clamped_MousePos() const {
  engine::Vec2 p;
  engine::Camera* c = engine::Camera::main();
  if (!c) c = cam.get();
  if (c) p = c->screen_to_world(engine::input().pointer_position());
  return {clamp_to(p.x, Min_X, Max_X), clamp_to(p.y, Min_Y, Max_Y)};
}

void cam_controll::set_Selected_item(item* that) {
  an_item_selected = true;
  selected_Item = that;
  // The item's press may reach us after the scene area's press of the same touch: arm the
  // rope drawer then, as the scene-area press would have.
  if (GAME_STATE == ROPE_STATE && touching_Screen) arm_rope();
}

void cam_controll::Toggle_Click(bool state) {
  touching_Screen = state;
}

void cam_controll::Change_Game_State(int index) {
  if (index < 0) return;
  LineDrawer* drawer = line_Controll();
  // Indexes from 3 up share ROPE_STATE and carry the rope type as index - 3, so 5 means rope type
  // 2. Picking the tool already held does nothing, but a change of rope type must go through
  // although the state stays the same.
  if (index <= REMOVE_STATE) {
    if (GAME_STATE == index) return;
  } else if (GAME_STATE == ROPE_STATE && (!drawer || drawer->rope_type == index - 3)) {
    return;
  }
  GAME_STATE = index <= REMOVE_STATE ? index : ROPE_STATE;
  reset_states();
  if (index == REMOVE_STATE) {
    if (drawer) drawer->Show_Ropes_Remove();
    return;
  }
  if (drawer) {
    drawer->hide_Ropes_remove();
    if (index > REMOVE_STATE) drawer->rope_type = index - 3;
  }
}

void cam_controll::ClampToWindow(engine::Vec3 MyMouse, engine::ui::Rect* panelRectTransform,
                                 engine::ui::Rect* parentRectTransform) {
  if (!panelRectTransform || !parentRectTransform) return;
  panelRectTransform->set_screen_position(MyMouse.xy());
  engine::ui::RectArea parent = parentRectTransform->rect();
  engine::ui::RectArea panel = panelRectTransform->rect();
  // These limits keep both edges of the panel inside the parent: a parent from -400 to 400 and a
  // panel from -50 to 50 allow local positions from -350 to 350.
  engine::Vec2 min_pos = parent.min - panel.min;
  engine::Vec2 max_pos = parent.max - panel.max;
  engine::Vec2 p = panelRectTransform->local_position();
  panelRectTransform->set_local_position(
      {clamp_to(p.x, min_pos.x, max_pos.x), clamp_to(p.y, min_pos.y, max_pos.y)});
}

item* cam_controll::menu_target() const {
  // Closing the menu clears only the flag, so the flag decides whether selected_Item still counts.
  return an_item_selected ? selected_Item.get() : nullptr;
}

void cam_controll::item_Delete() {
  // The action must come before close_menu, which clears the flag that menu_target reads. Closing
  // happens without a target too, so time does not stay stopped. The other menu actions keep this
  // order.
  if (item* it = menu_target()) it->item_Delete();
  close_menu();
}

void cam_controll::item_Freeze() {
  if (item* it = menu_target()) it->item_Freeze();
  close_menu();
}

void cam_controll::item_DisableColl() {
  if (item* it = menu_target()) it->item_DisableColl();
  close_menu();
}

void cam_controll::item_Activate() {
  if (item* it = menu_target()) it->item_Activate();
  close_menu();
}

void cam_controll::item_Auto() {
  if (item* it = menu_target()) it->item_Auto();
  close_menu();
}

void cam_controll::item_walk() {
  if (item* it = menu_target()) it->item_walk();
  close_menu();
}

void cam_controll::reset_states() {
  if (!an_item_selected) return;
  close_menu();
}

void cam_controll::close_menu() {
  unpause();
  an_item_selected = false;
  show_menu(false);
}

void cam_controll::show_menu(bool on) {
  if (item_menu* menu = itemMenu.get()) menu->object().set_active(on);
}

void cam_controll::arm_rope() {
  LineDrawer* drawer = line_Controll();
  item* start_item = selected_Item.get();
  if (!drawer || !start_item) return;
  drawer->tmp_Start_object = start_item;
  drawer->can_draw = true;
}

void cam_controll::OnPointerDown(const engine::ui::PointerEvent&) {
  touching_Screen = true;
  // When the item's press came first, the flag is already set and the rope is armed here;
  // otherwise set_Selected_item arms it, so either order of the two events works.
  if (GAME_STATE == ROPE_STATE && an_item_selected) arm_rope();
}

void cam_controll::OnPointerUp(const engine::ui::PointerEvent&) {
  touching_Screen = false;
  if (GAME_STATE != ROPE_STATE) return;
  // Only the flag is dropped; selected_Item stays, because End_Draw below still receives it.
  an_item_selected = false;
  if (LineDrawer* drawer = line_Controll()) {
    drawer->can_draw = false;
    drawer->End_Draw(selected_Item.get());
  }
}

void cam_controll::OnPointerClick(const engine::ui::PointerEvent& e) {
  const float t = e.click_time;
  if (GAME_STATE == ROPE_STATE) {
    // Only the time stamp.
  } else if (GAME_STATE == MOVE_STATE && std::fabs(t - lastTimeClick) < 0.5f) {
    // In the move state, clicks stamped 10.0 and 10.3 get here; with 10.0 and 10.6 the second one
    // drops the selection and closes the menu.
    if (item* it = menu_target()) open_menu(*it, e.position);
  } else if (an_item_selected) {
    close_menu();
  }
  lastTimeClick = t;
}

void cam_controll::open_menu(item& it, engine::Vec2 screen) {
  item_menu* menu = itemMenu.get();
  if (!menu) {
    engine::log_error("cam_controll: no item menu in the scene");
    return;
  }
  show_menu(true);
  menu->Set_Item_Texts(it.is_Freezed, it.is_DisableColl, it.is_Activated, it.is_Auto);
  if (engine::time().time_scale() != 0.0f) engine::time().set_time_scale(0.0f);
  ClampToWindow(engine::Vec3(screen), menu->rect.get(), menuParent.get());
}

void cam_controll::dump_fields(engine::DumpFields& out) const {
  out.field("GAME_STATE", GAME_STATE);
}
