#include "bodies/item.h"

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "sandbox/cam_controll.h"

void item::sword_call(const engine::AudioClip&, engine::Vec2, sword_part*) {}
void item::sword_attack(const engine::AudioClip&, engine::Vec2) {}
void item::bullet_call(float, engine::Vec2) {}
void item::Attack_Hit(float, engine::Vec2) {}
bool item::check_if_belong_to_controller(Body_Controller*) {
  return false;
}
void item::set_Prop(props_controller*) {}
bool item::Apply_Clothes(engine::Object*, int, bool) {
  return false;
}
void item::item_Delete() {
  engine::log_info("item delete");
}

void item::item_Freeze() {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  body->set_constraints(is_Freezed ? engine::kFreezeNone : engine::kFreezeAll);
  is_Freezed = !is_Freezed;
}

void item::item_Bombed() {}
void item::item_DisableColl() {}
void item::item_Activate() {
  engine::log_info("item activate");
}
void item::item_Auto() {
  engine::log_info("Gun Auto");
}
void item::item_walk() {}

void item::Apply_dragForce() {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  engine::Vec2 d = current_Pos - Prev_Pos;
  body->add_force(d * d.length() * force_Multiplier, engine::ForceMode::Impulse);
}

void item::trail_push(engine::Vec2 pos, float dt) {
  trail_head_ = (trail_head_ + 1) % static_cast<int>(trail_.size());
  trail_[static_cast<std::size_t>(trail_head_)] = {pos, dt};
  if (trail_size_ < static_cast<int>(trail_.size())) ++trail_size_;
}

engine::Vec2 item::drag_position_back() const {
  if (trail_size_ == 0) return current_Pos;
  const int n = static_cast<int>(trail_.size());
  auto at = [&](int back) {
    return trail_[static_cast<std::size_t>(((trail_head_ - back) % n + n) % n)];
  };
  const engine::Vec2 newest = at(0).pos;
  float span = 0.0f;
  for (int back = 0; back + 1 < trail_size_; ++back) {
    const DragSample later = at(back);
    const engine::Vec2 earlier = at(back + 1).pos;
    if (later.dt > 0.0f && span + later.dt >= kThrowWindow * (1.0f - 1e-4f)) {
      // A sample that ends the window (within rounding) is taken as it is.
      const float f = (kThrowWindow - span) / later.dt;
      if (f >= 1.0f - 1e-4f) return earlier;
      return later.pos + (earlier - later.pos) * f;
    }
    span += later.dt;
  }
  const engine::Vec2 oldest = at(trail_size_ - 1).pos;
  if (span <= 0.0f) return oldest;
  return newest - (newest - oldest) * (kThrowWindow / span);
}

void item::on_pointer_down() {
  if (!can_be_moved) {
    can_drag = false;
    return;
  }
  cam_controll* controller = cam_controll::Instance();
  if (!controller) {
    can_drag = false;
    return;
  }
  switch (controller->GAME_STATE) {
    case cam_controll::MOVE_STATE: {
      can_drag = true;
      engine::Rigidbody* body = rb.get();
      current_Pos = body ? body->position() : object().position();
      drag_offset = current_Pos - controller->get_Clamped_MousePos();
      trail_size_ = 0;
      trail_push(current_Pos, 0.0f);
      break;
    }
    case cam_controll::REMOVE_STATE:
      item_Delete();
      can_drag = false;
      break;
    case cam_controll::POWER_STATE:
      item_Activate();
      can_drag = false;
      break;
    default:
      can_drag = false;
      break;
  }
  // Deleted items are selected too: destruction waits for the end of the frame.
  controller->set_Selected_item(this);
}

void item::on_pointer_drag() {
  if (!can_drag) return;
  cam_controll* controller = cam_controll::Instance();
  if (!controller) return;
  if (!dragin) {
    dragin = true;
    controller->can_drag = false;
    controller->drag_holder = engine::Ref<item>(this);
  }
  newPos = controller->get_Clamped_MousePos() + drag_offset;
  if (engine::Rigidbody* body = rb.get()) body->move_position(newPos);
  Prev_Pos = current_Pos;
  current_Pos = newPos;
  trail_push(newPos, engine::time().unscaled_delta_time());
}

void item::on_pointer_up() {
  if (!(can_drag && dragin)) return;
  // At 60 frames a second this is the last drag step; faster or slower frames throw alike.
  Prev_Pos = drag_position_back();
  Apply_dragForce();
  dragin = false;
  if (cam_controll* controller = cam_controll::Instance()) {
    controller->can_drag = true;
    controller->drag_holder.reset();
  }
}

void item::dump_fields(engine::DumpFields& out) const {
  out.field("is_Freezed", is_Freezed);
  out.field("is_DisableColl", is_DisableColl);
  out.field("is_Activated", is_Activated);
  out.field("is_Auto", is_Auto);
}
