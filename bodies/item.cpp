/*
 * Gives touchable objects their default behaviour and handles dragging and throwing them. A press
 * picks the action from the camera controller's GAME_STATE; in MOVE_STATE it stores the grab
 * offset, each drag step moves the body and records the last two positions, and the release turns
 * their difference into an impulse. The drag also holds the controller's can_drag and drag_holder
 * until release. Most item operations here do nothing or just log, for subclasses to override.
 */
#include "bodies/item.h"

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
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
  // Works as a toggle: the flag is read before it is inverted, and without a rigidbody it keeps
  // its value.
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
  // Multiplying the step by its own length squares the strength but keeps the direction. With the
  // default multiplier a step of 0.2 gives 4 and a step of 0.4 gives 16.
  body->add_force(d * d.length() * force_Multiplier, engine::ForceMode::Impulse);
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
      // Keeps the grabbed point under the pointer. An item at x 5 pressed at 4.8 has offset 0.2,
      // so a pointer at 6 puts it at 6.2 instead of centring it there.
      drag_offset = current_Pos - controller->get_Clamped_MousePos();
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
  // Runs on the first drag step rather than on the press, so a plain click does not take the drag
  // away from the camera controller.
  if (!dragin) {
    dragin = true;
    controller->can_drag = false;
    controller->drag_holder = engine::Ref<item>(this);
  }
  newPos = controller->get_Clamped_MousePos() + drag_offset;
  if (engine::Rigidbody* body = rb.get()) body->move_position(newPos);
  // The old position must be saved before it is overwritten; in the other order the throw would
  // measure a step of zero.
  Prev_Pos = current_Pos;
  current_Pos = newPos;
}

void item::on_pointer_up() {
  // A press without a drag step ends here, because Prev_Pos would still come from an earlier drag
  // and give a false throw.
  if (!(can_drag && dragin)) return;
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
