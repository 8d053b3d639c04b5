#include "bodies/JointBehaviour.h"

#include "bodies/Balance.h"
#include "bodies/Body_Controller.h"
#include "bodies/Joint_Splat_Controller.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "props/sword_part.h"

void JointBehaviour::start() {
  bl = get_component<Balance>();
  rb = get_component<engine::Rigidbody>();
  coll = get_component<engine::BoxCollider>();
  joint = get_component<engine::HingeJoint>();
}

bool JointBehaviour::is_limb_part() const {
  return body_Part == Body_Controller::HAND || body_Part == Body_Controller::LEG ||
         body_Part == Body_Controller::FEET;
}

bool JointBehaviour::drench(engine::Vec2 p) {
  if (fully_Blooded) return false;
  Joint_Splat_Controller* splatter = Joint_splatter.get();
  if (!splatter) return false;
  fully_Blooded = splatter->Apply_Splat(p);
  if (fully_Blooded) Hit_Force = Blooded_Force;
  return fully_Blooded;
}

void JointBehaviour::Apply_Blood_WeoponHit(engine::Vec2 p) {
  if (!fully_Blooded && drench(p) && is_limb_part()) disable_balance();
  if (body_Part == Body_Controller::HEAD || body_Part == Body_Controller::CHEST)
    if (Body_Controller* body = controller.get()) body->Body_Lost_Balance();
}

void JointBehaviour::release_fixed_sword() {
  if (sword_part* s = fixed_sword.get()) s->BodyCall_release_Knife();
}

void JointBehaviour::sword_call(const engine::AudioClip& sound, engine::Vec2 nearest_Pos,
                                sword_part* contr) {
  if (some_Sword_fixed && fixed_sword) release_fixed_sword();
  fixed_sword = contr;
  some_Sword_fixed = true;
  if (Body_Controller* body = controller.get()) body->Play_Sword_Sound(sound);
  Apply_Blood_WeoponHit(nearest_Pos);
}

void JointBehaviour::sword_attack(const engine::AudioClip& sound, engine::Vec2 nearest_Pos) {
  if (Body_Controller* body = controller.get()) body->Play_Sword_Sound(sound);
  Apply_Blood_WeoponHit(nearest_Pos);
}

void JointBehaviour::bullet_call(float pushForce, engine::Vec2 bulletPosition) {
  Body_Controller* body = controller.get();
  if (wearing_a_shield) {
    if (body) body->Play_Bullet_ShieldHit_Sound();
    return;
  }
  if (body) body->Play_BulletHit_Sound();
  if (engine::Rigidbody* r = rb.get())
    r->add_force((object().position() - bulletPosition) * pushForce, engine::ForceMode::Impulse);
  Apply_Blood_WeoponHit(bulletPosition);
}

void JointBehaviour::Attack_Hit(float pushForce, engine::Vec2 bulletPosition) {
  Body_Controller* body = controller.get();
  if (body) body->Play_BulletHit_Sound();
  if (engine::Rigidbody* r = rb.get())
    r->add_force((object().position() - bulletPosition) * pushForce, engine::ForceMode::Impulse);
  if (!fully_Blooded && drench(bulletPosition) && can_balance_disabled) disable_balance();
  if (body)
    body->apply_hit(body_Part == Body_Controller::HEAD || body_Part == Body_Controller::CHEST);
}

bool JointBehaviour::check_if_belong_to_controller(Body_Controller* that) {
  return that != nullptr && controller.get() == that;
}

void JointBehaviour::item_Delete() {
  if (Body_Controller* body = controller.get()) body->Delete_Body();
}

void JointBehaviour::item_Activate() {}

void JointBehaviour::item_walk() {
  if (Body_Controller* body = controller.get()) body->toggle_Walk();
}

void JointBehaviour::Enable_Collision() {
  rb = get_component<engine::Rigidbody>();
  coll = get_component<engine::BoxCollider>();
  if (engine::Rigidbody* r = rb.get()) r->set_kinematic(false);
  if (engine::BoxCollider* c = coll.get()) c->set_enabled(true);
}

void JointBehaviour::disable_balance() {
  if (Balance* b = bl.get()) engine::destroy(*b);
  bl.reset();
}

Balance* JointBehaviour::get_Balance() const {
  return bl.get();
}

void JointBehaviour::Apply_Blood(bool break_Joints) {
  if (!fully_Blooded) {
    if (Joint_Splat_Controller* splatter = Joint_splatter.get()) splatter->fully_Blood();
    fully_Blooded = true;
    Hit_Force = Blooded_Force;
  }
  if (break_Joints) {
    if (engine::HingeJoint* j = joint.get()) engine::destroy(*j);
    joint.reset();
    if (Body_Controller* body = controller.get()) body->Do_Deception_Effect(&object());
  }
}

void JointBehaviour::on_collision_enter(const engine::Collision& collision) {
  if (!collision.object) return;
  if (collision.object->tag == "wall") {
    Reaction_To_Wall(collision);
  } else if (collision.object->tag == "bomb") {
    if (Body_Controller* body = controller.get()) body->Play_ExplosiveTouch_Sound();
  }
}

void JointBehaviour::Reaction_To_Wall(const engine::Collision& collision) {
  float speed = collision.relative_velocity.length();
  if (print_Impulse) engine::log_warning("impulse :", speed);
  Body_Controller* body = controller.get();
  if (speed < Hit_Force) {
    if (body) body->Play_Ground_Sound();
    return;
  }
  engine::Vec2 p = collision.contact_count > 0 ? collision.contacts[0].point : object().position();
  if (!fully_Blooded && drench(p) &&
      (body_Part == Body_Controller::HEAD || body_Part == Body_Controller::CHEST))
    if (body) body->Body_Lost_Balance();
  if (body) body->Wall_Hit(collision.object, p);
}

void JointBehaviour::on_trigger_exit(engine::Collider& other) {
  const std::string& tag = other.object().tag;
  if ((tag == "sword" || tag == "hilt") && some_Sword_fixed) {
    if (fixed_sword) release_fixed_sword();
    some_Sword_fixed = false;
  }
}

void JointBehaviour::on_joint_break(engine::Joint& broken) {
  // Only the segment's own hinge tears it; another joint on this object (a rope's) is not it.
  if (&broken != joint.get()) return;
  Body_Controller* body = controller.get();
  if (body) body->Do_Deception_Effect(&object());
  if (!fully_Blooded) {
    Hit_Force = Blooded_Force;
    // The tear shows the splat nearest to where the hinge held, in world space like the
    // splats themselves.
    engine::Vec2 anchor = object().transform_point(broken.anchor);
    if (Joint_Splat_Controller* splatter = Joint_splatter.get())
      fully_Blooded = splatter->Apply_Splat(anchor);
  }
  if (is_limb_part()) {
    disable_balance();
  } else if (body) {
    body->Body_Lost_Balance();
  }
  joint.reset();
}

bool JointBehaviour::Apply_Clothes(engine::Object* clotheSprite, int type, bool is_Shield) {
  Body_Controller* body = controller.get();
  return body && body->wear_clothes(clotheSprite, type, is_Shield, body_Part);
}

void JointBehaviour::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("body_Part", body_Part);
  out.field("wearing_a_shield", wearing_a_shield);
}
