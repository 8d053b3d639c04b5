/*
 * Carries a living from the side menu into the scene and keeps the registry of those placed. A
 * drag spawns a body, both update callbacks keep it at the pointer, and release registers it and
 * sets it up, while cancel destroys it. Registry order matters: entry 0 is the one a revive
 * replaces, and the last is the one Return_Living takes back. Entries are references that can go
 * dead, so they are checked before use.
 */
#include "props/livings_controller.h"

#include <algorithm>
#include <cmath>

#include "bodies/Body_Controller.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/drop_point.h"

namespace {

// Room a body let go by a wall keeps from it, so the wall does not hold its root.
constexpr float kLivingClearance = 0.5f;

engine::Vec2 clamped_pointer() {
  cam_controll* cam = cam_controll::Instance();
  return cam ? cam->get_Clamped_MousePos() : engine::Vec2{};
}

}  // namespace

Body_Controller* livings_controller::spawn_living(int index, engine::Vec2 p) {
  if (index < 0 || index >= static_cast<int>(Livings_Templates.size()) ||
      !Livings_Templates[static_cast<std::size_t>(index)]) {
    engine::log_error("livings_controller: no living template ", index);
    return nullptr;
  }
  const engine::Template& tpl = *Livings_Templates[static_cast<std::size_t>(index)];
  engine::Object& copy = engine::spawn(tpl, p, 0.0f, &object());
  Body_Controller* body = copy.get_component<Body_Controller>();
  if (!body) {
    engine::log_error("livings_controller: template ", index, " has no body");
    // The copy is already in the scene, so it has to be destroyed here or it would stay behind
    // unregistered.
    engine::destroy(copy);
  }
  return body;
}

void livings_controller::new_Living_Drag_Begin(int index) {
  // A living still held (a drag that never ended) is not left behind in the scene.
  if (Body_Controller* held = on_Hold_Living.get()) engine::destroy(held->object());
  // Made at the pointer: the first follow, before any physics step, moves it out of a wall.
  Body_Controller* body = spawn_living(index, clamped_pointer());
  if (body)
    if (SideMenu_Controller* menu = SideMenu_Controller::Instance())
      menu->set_Item_Flip(&body->object());
  on_Hold_Living = body;
  // A failed spawn leaves nothing held and the follow switched off.
  update_Tmp_Living_Pos = body != nullptr;
  // Clears what the follow helper kept from the previous drag.
  held_drop_.reset();
}

void livings_controller::follow_pointer() {
  if (!update_Tmp_Living_Pos) return;
  Body_Controller* held = on_Hold_Living.get();
  if (!held) return;
  held->object().set_position(
      held_drop_.place(cam_controll::Instance(), clamped_pointer(), kLivingClearance));
}

void livings_controller::fixed_update() {
  follow_pointer();
}

void livings_controller::update() {
  follow_pointer();
}

void livings_controller::living_Drag_Released() {
  if (Body_Controller* held = on_Hold_Living.get()) {
    engine::Object& o = held->object();
    // Moved into the open before Set_Up_Body runs, so the body is set up at its final place.
    o.set_position(open_drop_point(cam_controll::Instance(), o.position(), kLivingClearance));
    Livings.emplace_back(held);
    held->Set_Up_Body(this);
  }
  on_Hold_Living.reset();
  update_Tmp_Living_Pos = false;
}

void livings_controller::living_Drag_Canceled() {
  if (Body_Controller* held = on_Hold_Living.get()) engine::destroy(held->object());
  on_Hold_Living.reset();
  update_Tmp_Living_Pos = false;
}

void livings_controller::Destroy_Living(Body_Controller* living) {
  if (!living) return;
  auto it = std::find_if(Livings.begin(), Livings.end(),
                         [&](const engine::Ref<Body_Controller>& r) { return r.get() == living; });
  // A living that is not registered, such as one still held, is destroyed all the same.
  if (it != Livings.end()) Livings.erase(it);
  engine::destroy(living->object());
}

void livings_controller::Destroy_All() {
  if (is_Level_Mode) return;
  // Walks backwards so that erasing an entry does not shift those still to be visited.
  for (std::size_t i = Livings.size(); i-- > 0;) {
    Body_Controller* body = Livings[i].get();
    Livings.erase(Livings.begin() + static_cast<std::ptrdiff_t>(i));
    if (body) engine::destroy(body->object());
  }
}

bool livings_controller::Return_Living(int count) {
  // Dead entries count too: with three entries only a count of 3 is accepted, and it takes index
  // 2.
  if (count <= 0 || count != static_cast<int>(Livings.size())) return false;
  Body_Controller* body = Livings[static_cast<std::size_t>(count - 1)].get();
  Livings.erase(Livings.begin() + (count - 1));
  // A dead newest entry is dropped, but nothing was taken back.
  if (!body) return false;
  engine::destroy(body->object());
  return true;
}

Body_Controller* livings_controller::Revive_New_Living(int living_type, engine::Vec2 deathPos) {
  Body_Controller* fresh = spawn_living(living_type, deathPos);
  if (!fresh) return nullptr;
  fresh->Set_Up_Body(this);
  fresh->set_living_for_level_mode();
  Body_Controller* old = nullptr;
  if (Livings.empty()) {
    Livings.emplace_back(fresh);
  } else {
    old = Livings[0].get();
    // Replaced in place, so the other livings keep their registry positions.
    Livings[0] = fresh;
  }
  if (old) {
    // The weapon is handed over while the old body still exists; destroying that body comes last.
    fresh->Use_Weapon(old->weapon.get());
    engine::destroy(old->object());
  }
  return fresh;
}

engine::Object* livings_controller::get_Nearest_Wall(engine::Vec2 vv) const {
  // The first k walls are compared by height and the rest by x: with four walls, 0 and 1 by
  // height; with six, 0 to 3.
  std::size_t k = Walls.size() < 5 ? 2 : 4;
  engine::Object* best = nullptr;
  float best_d = 0.0f;
  for (std::size_t i = 0; i < Walls.size(); ++i) {
    engine::Object* w = Walls[i].get();
    if (!w) continue;
    engine::Vec2 p = w->position();
    float d = i < k ? std::fabs(p.y - vv.y) : std::fabs(p.x - vv.x);
    // The strict comparison lets the earlier wall win a tie.
    if (!best || d < best_d) {
      best = w;
      best_d = d;
    }
  }
  return best;
}

void livings_controller::apply_Bomb(int type, engine::Vec2 bomb_pos, float dist) {
  if (Livings.empty()) return;
  // A body may die and be replaced while the blast walks the list: walk a snapshot.
  std::vector<engine::Ref<Body_Controller>> reached = Livings;
  for (const auto& ref : reached) {
    Body_Controller* body = ref.get();
    if (!body) continue;
    // Reach is inclusive, and type -1 skips the distance test. A body added during the blast is
    // not in the snapshot, so this walk does not hit it.
    if (type == -1 || dist >= engine::distance(body->get_body_pos(), bomb_pos))
      body->Apply_A_Bomb(type, bomb_pos);
  }
}

void livings_controller::dump_fields(engine::DumpFields& out) const {
  out.field("Livings", Livings.size());
}
