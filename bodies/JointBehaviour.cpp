/*
 * Turns what strikes one limb segment into sound, push, blood and loss of balance. Bullets and
 * blade blows meet in Apply_Blood_WeoponHit, while Attack_Hit has its own path and reports to the
 * body through apply_hit. The hinge goes either through Apply_Blood or by breaking in the physics,
 * and both clear joint, so a later break event for it is ignored. start must run first, since it
 * fetches the hinge and the base's refs.
 */
#include "bodies/JointBehaviour.h"

#include "bodies/Body_Controller.h"
#include "bodies/Joint_Splat_Controller.h"
#include "engine/core/scene.h"

void JointBehaviour::start() {
  body_segment::start();
  joint = get_component<engine::HingeJoint>();
}

bool JointBehaviour::is_vital() const {
  return body_Part == Body_Controller::HEAD || body_Part == Body_Controller::CHEST;
}

bool JointBehaviour::is_limb_part() const {
  return body_Part == Body_Controller::HAND || body_Part == Body_Controller::LEG ||
         body_Part == Body_Controller::FEET;
}

// drench is true just for the hit that completes the blood, so a limb goes limp at that moment. A
// vital part costs the body its balance on each hit, drenched or not.
void JointBehaviour::Apply_Blood_WeoponHit(engine::Vec2 p) {
  if (!fully_Blooded && drench(p) && is_limb_part()) disable_balance();
  if (is_vital())
    if (Body_Controller* body = controller.get()) body->Body_Lost_Balance();
}

void JointBehaviour::bullet_call(float pushForce, engine::Vec2 bulletPosition) {
  Body_Controller* body = controller.get();
  if (wearing_a_shield) {
    if (body) body->Play_Bullet_ShieldHit_Sound();
    return;
  }
  if (body) body->Play_BulletHit_Sound();
  push_from(bulletPosition, pushForce);
  Apply_Blood_WeoponHit(bulletPosition);
}

// Unlike bullet_call, this ignores a shield, and can_balance_disabled rather than the kind of part
// decides whether drenching makes the segment limp.
void JointBehaviour::Attack_Hit(float pushForce, engine::Vec2 bulletPosition) {
  Body_Controller* body = controller.get();
  if (body) body->Play_BulletHit_Sound();
  push_from(bulletPosition, pushForce);
  if (!fully_Blooded && drench(bulletPosition) && can_balance_disabled) disable_balance();
  if (body) body->apply_hit(is_vital());
}

void JointBehaviour::Apply_Blood(bool break_Joints) {
  soak();
  if (break_Joints) {
    if (engine::HingeJoint* j = joint.get()) engine::destroy(*j);
    joint.reset();
    if (Body_Controller* body = controller.get()) body->Do_Deception_Effect(&object());
  }
}

void JointBehaviour::on_trigger_exit(engine::Collider& other) {
  release_blade_on_exit(other.object().tag);
}

void JointBehaviour::on_joint_break(engine::Joint& broken) {
  // Only the segment's own hinge tears it; another joint on this object (a rope's) is not it.
  if (&broken != joint.get()) return;
  Body_Controller* body = controller.get();
  if (body) body->Do_Deception_Effect(&object());
  if (!fully_Blooded) {
    // Set whatever the splat returns, so a torn segment reacts to knocks like a drenched one even
    // while some splats are still hidden.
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
  // Cleared last, because the check at the top needs the ref to recognise the hinge.
  joint.reset();
}
