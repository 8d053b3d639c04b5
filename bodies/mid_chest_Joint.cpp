/*
 * Handles hits on the middle torso, where weapon blood costs the whole body its balance instead of
 * making one segment limp. Trigger contacts are also passed on to the enemy behaviour, if there is
 * one.
 */
#include "bodies/mid_chest_Joint.h"

#include "bodies/Body_Controller.h"
#include "level/enemy_behaviour.h"

void mid_chest_Joint::Apply_Blood_WeoponHit(engine::Vec2 p) {
  // The result of drench is ignored on purpose of the rule below: the body loses its balance on
  // each such hit, drenched or not.
  drench(p);
  if (Body_Controller* body = controller.get()) body->Body_Lost_Balance();
}

void mid_chest_Joint::bullet_call(float pushForce, engine::Vec2 bulletPosition) {
  Body_Controller* body = controller.get();
  if (!wearing_a_shield) {
    if (body) body->Play_BulletHit_Sound();
    push_from(bulletPosition, pushForce);
    Apply_Blood_WeoponHit(bulletPosition);
  }
  if (body) body->Play_Bullet_ShieldHit_Sound();
}

void mid_chest_Joint::Attack_Hit(float pushForce, engine::Vec2 bulletPosition) {
  Body_Controller* body = controller.get();
  if (body) body->Play_BulletHit_Sound();
  push_from(bulletPosition, pushForce);
  // Calls drench directly instead of Apply_Blood_WeoponHit, so the balance is not taken here and
  // the outcome is left to apply_hit, told that the part is vital.
  drench(bulletPosition);
  if (body) body->apply_hit(true);
}

void mid_chest_Joint::Apply_Blood(bool break_Joints) {
  soak();
  if (break_Joints)
    if (Body_Controller* body = controller.get()) body->Do_Deception_Effect(&object());
}

void mid_chest_Joint::on_trigger_enter(engine::Collider& other) {
  if (enemy_behaviour* enemy = enemyBehaviour.get()) enemy->Tigger_(other);
}

void mid_chest_Joint::on_trigger_exit(engine::Collider& other) {
  const std::string& tag = other.object().tag;
  // A blade that was let go has been dealt with, so the enemy hears just of "body" colliders
  // leaving.
  if (release_blade_on_exit(tag)) return;
  if (tag == "body")
    if (enemy_behaviour* enemy = enemyBehaviour.get()) enemy->Tigger_Exit(other);
}
