#include "props/sword_part.h"

#include <string>

#include "bodies/item.h"
#include "engine/core/dump_fields.h"
#include "engine/core/object.h"
#include "props/swords_controller.h"

namespace {
constexpr float kSinkDepth = 0.18f;  // how deep a blade goes in when it sticks
}  // namespace

void sword_part::start() {
  if (swords_controller* c = controller.get()) c->set_sword_part(this);
}

void sword_part::check_Exit2d(engine::Collider* other) {
  if (!is_Fixed || other == nullptr || other != tmp_coll.get()) return;
  if (swords_controller* c = controller.get()) c->re_set_knife();
  tmp_coll.reset();
  is_Fixed = false;
}

void sword_part::BodyCall_release_Knife() {
  // Twice is harmless: a segment that lets go also sees the blade's trigger leave.
  if (is_Fixed)
    if (swords_controller* c = controller.get()) c->re_set_knife();
  tmp_coll.reset();
  is_Fixed = false;
}

void sword_part::on_collision_enter(const engine::Collision& collision) {
  if (!collision.object || collision.object->tag != "body" || is_Fixed) return;
  // The segment is the object of the body that was hit; its item sits there.
  engine::Object* segment = collision.rigidbody ? &collision.rigidbody->object() : collision.object;
  item* target = segment->get_component<item>();
  if (!target) return;
  if (Body_Controller* avoid = avoid_body.get())
    if (target->check_if_belong_to_controller(avoid)) return;
  swords_controller* sword = controller.get();
  if (!sword) return;
  tmp_coll = collision.collider;
  // Contact begins as the shapes meet: sink the blade in along its run, or the least
  // wobble would already be the blade coming out.
  const engine::Vec2 run = collision.relative_velocity * -1.0f;
  const float speed = run.length();
  if (speed > 0.01f) {
    engine::Object& root = sword->object();
    root.set_position(root.position() + run * (kSinkDepth / speed));
  }
  sword->Fix_Joint(segment);
  // Set before the segment hears of it: the segment may let a previous blade go, and the
  // trigger switch must not read as the blade leaving.
  is_Fixed = true;
  target->sword_call(sword->BodyCut_Sound, object().position(), this);
}

void sword_part::on_trigger_exit(engine::Collider& other) {
  if (other.object().tag == "body") check_Exit2d(&other);
}

void sword_part::dump_fields(engine::DumpFields& out) const {
  out.field("is_Fixed", is_Fixed);
  const engine::Collider* in = tmp_coll.get();
  out.field("tmp_coll", in ? in->object().name : std::string());
}
