#include "props/props_controller.h"

#include <algorithm>
#include <cstddef>

#include "bodies/item.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "props/livings_controller.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/drop_point.h"

namespace {

// Room a prop let go by a wall keeps from it, so the wall does not hold its centre.
constexpr float kPropClearance = 0.3f;

engine::Vec2 clamped_pointer() {
  cam_controll* cam = cam_controll::Instance();
  return cam ? cam->get_Clamped_MousePos() : engine::Vec2{};
}

}  // namespace

void props_controller::hold_new(const TemplateList& list, int index, const char* kind) {
  // A prop still held (a drag that never ended) is not left behind in the scene.
  if (item* held = on_Hold_Prop.get()) engine::destroy(held->object());
  on_Hold_Prop.reset();
  update_Tmp_Prop_Pos = false;
  if (index < 0 || index >= static_cast<int>(list.size()) ||
      !list[static_cast<std::size_t>(index)]) {
    engine::log_error("props_controller: no ", kind, " template ", index);
    return;
  }
  // Made in the open: a body made inside a wall would be pushed through it.
  const engine::Vec2 p =
      open_drop_point(cam_controll::Instance(), clamped_pointer(), kPropClearance);
  engine::Object& copy = engine::spawn(*list[static_cast<std::size_t>(index)], p, 0.0f, &object());
  item* it = copy.get_component<item>();
  if (!it) {
    engine::log_error("props_controller: ", kind, " template ", index, " is not an item");
    engine::destroy(copy);
    return;
  }
  if (SideMenu_Controller* menu = SideMenu_Controller::Instance()) menu->set_Item_Flip(&copy);
  on_Hold_Prop = it;
  update_Tmp_Prop_Pos = true;
  held_drop_.reset();
}

void props_controller::new_Explosive(int index) {
  hold_new(Bombs_Templates, index, "explosive");
}
void props_controller::new_Sword(int index) {
  hold_new(Swords_Templates, index, "sword");
}
void props_controller::new_Gun(int index) {
  hold_new(Guns_Templates, index, "gun");
}
void props_controller::new_Misc(int index) {
  hold_new(Misc_Templates, index, "misc");
}
void props_controller::new_Machinery(int index) {
  hold_new(Machinery_Templates, index, "machinery");
}
void props_controller::new_Clothes(int index) {
  hold_new(Clothes_Templates, index, "clothes");
}

void props_controller::follow_pointer() {
  if (!update_Tmp_Prop_Pos) return;
  item* held = on_Hold_Prop.get();
  if (!held) return;
  held->object().set_position(
      held_drop_.place(cam_controll::Instance(), clamped_pointer(), kPropClearance));
}

void props_controller::fixed_update() {
  follow_pointer();
}

void props_controller::update() {
  follow_pointer();
}

void props_controller::prop_Drag_Released() {
  if (item* held = on_Hold_Prop.get()) {
    engine::Object& o = held->object();
    o.set_position(open_drop_point(cam_controll::Instance(), o.position(), kPropClearance));
    props.emplace_back(held);
    held->set_Prop(this);
  }
  on_Hold_Prop.reset();
  update_Tmp_Prop_Pos = false;
}

void props_controller::prop_Drag_Canceled() {
  if (item* held = on_Hold_Prop.get()) engine::destroy(held->object());
  on_Hold_Prop.reset();
  update_Tmp_Prop_Pos = false;
}

void props_controller::Destroy_Prop(item* pr) {
  if (!pr) return;
  // A prop destroyed in the middle of a drag gives the camera its can_drag back.
  if (pr->dragin)
    if (cam_controll* cam = cam_controll::Instance()) cam->can_drag = true;
  auto it = std::find_if(props.begin(), props.end(),
                         [&](const engine::Ref<item>& r) { return r.get() == pr; });
  if (it != props.end()) props.erase(it);
  engine::destroy(pr->object());
}

void props_controller::Destroy_All() {
  // The test lowers i before the body runs, so the walk goes from the newest entry down to 0, and
  // erasing at i shifts no entry still to be visited.
  for (std::size_t i = props.size(); i-- > 0;) {
    item* pr = props[i].get();
    if (!pr) continue;  // a dead entry stays
    props.erase(props.begin() + static_cast<std::ptrdiff_t>(i));
    engine::destroy(pr->object());
  }
}

bool props_controller::Return_Explosive(int count) {
  // The count has to equal the registry size: with 3 entries, a count of 3 takes index 2, while a
  // count of 2 or 4 changes nothing and returns false.
  if (count <= 0 || count != static_cast<int>(props.size())) return false;
  const auto last = static_cast<std::size_t>(count - 1);
  item* pr = props[last].get();
  props.erase(props.begin() + static_cast<std::ptrdiff_t>(last));
  // A dead newest entry is dropped so the registry matches the drop record again, but
  // nothing was taken back.
  if (!pr) return false;
  engine::destroy(pr->object());
  return true;
}

void props_controller::Add_Unit_Prop(item* unit) {
  if (!unit) return;
  unit->object().set_parent(&object(), true);
  props.emplace_back(unit);
  unit->set_Prop(this);
  // Activated last, when the piece already hangs under this controller, is registered and has had
  // its set_Prop call.
  unit->object().set_active(true);
}

void props_controller::dump_fields(engine::DumpFields& out) const {
  out.field("props", props.size());
  out.field("on_Hold_Prop", static_cast<bool>(on_Hold_Prop));
  out.field("update_Tmp_Prop_Pos", update_Tmp_Prop_Pos);
}

float props_controller::bomb_push_factor(int bomb_type) {
  switch (bomb_type) {
    case -1:
      return 10000.0f;
    case 1:
      return 1000.0f;
    case 2:
      return 2000.0f;
    case 3:
      return 3000.0f;
    default:
      return 100.0f;
  }
}

float props_controller::bomb_push_cap(int bomb_type) {
  switch (bomb_type) {
    case -1:
      return 70.0f;
    case 1:
      return 25.0f;
    case 2:
      return 40.0f;
    case 3:
      return 55.0f;
    default:
      return 10.0f;
  }
}

void props_controller::Apply_Bomb_Push(engine::Rigidbody* rb, engine::Vec2 bomb_Pos,
                                       int bomb_type) {
  if (!rb) return;
  float f = bomb_push_factor(bomb_type);
  engine::Vec2 p = rb->object().position();
  engine::Vec2 force = (p - bomb_Pos) * f;
  // Uncapped, the strong bombs would throw far bodies faster than the solver's own speed
  // limit, where every wall impact becomes a costly time-of-impact event: the push saturates
  // at the type's speed change within one step.
  const float dt = engine::time().fixed_delta_time();
  const float most = rb->mass() * bomb_push_cap(bomb_type) / dt;
  const float len = force.length();
  if (len > most) force = force * (most / len);
  rb->add_force(force, engine::ForceMode::Force);
}
