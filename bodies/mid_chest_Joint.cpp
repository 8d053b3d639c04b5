#include "bodies/mid_chest_Joint.h"

#include "bodies/Balance.h"
#include "bodies/Body_Controller.h"
#include "bodies/Joint_Splat_Controller.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "level/enemy_behaviour.h"
#include "props/sword_part.h"

void mid_chest_Joint::start() {
  bl = get_component<Balance>();
  coll = get_component<engine::BoxCollider>();
  rb = get_component<engine::Rigidbody>();
}

bool mid_chest_Joint::drench(engine::Vec2 p) {
  if (fully_Blooded) return false;
  Joint_Splat_Controller* splatter = Joint_splatter.get();
  if (!splatter) return false;
  fully_Blooded = splatter->Apply_Splat(p);
  if (fully_Blooded) Hit_Force = Blooded_Force;
  return fully_Blooded;
}

void mid_chest_Joint::Apply_Blood_WeoponHit(engine::Vec2 p) {
  drench(p);
  if (Body_Controller* body = controller.get()) body->Body_Lost_Balance();
}

void mid_chest_Joint::sword_call(const engine::AudioClip& sound, engine::Vec2 nearest_Pos,
                                 sword_part* contr) {
  if (some_Sword_fixed && fixed_sword) fixed_sword->BodyCall_release_Knife();
  fixed_sword = contr;
  some_Sword_fixed = true;
  if (Body_Controller* body = controller.get()) body->Play_Sword_Sound(sound);
  Apply_Blood_WeoponHit(nearest_Pos);
}

void mid_chest_Joint::sword_attack(const engine::AudioClip& sound, engine::Vec2 nearest_Pos) {
  if (Body_Controller* body = controller.get()) body->Play_Sword_Sound(sound);
  Apply_Blood_WeoponHit(nearest_Pos);
}

void mid_chest_Joint::bullet_call(float pushForce, engine::Vec2 bulletPosition) {
  Body_Controller* body = controller.get();
  if (!wearing_a_shield) {
    if (body) body->Play_BulletHit_Sound();
    if (engine::Rigidbody* r = rb.get())
      r->add_force((object().position() - bulletPosition) * pushForce, engine::ForceMode::Impulse);
    Apply_Blood_WeoponHit(bulletPosition);
  }
  if (body) body->Play_Bullet_ShieldHit_Sound();
}

void mid_chest_Joint::Attack_Hit(float pushForce, engine::Vec2 bulletPosition) {
  Body_Controller* body = controller.get();
  if (body) body->Play_BulletHit_Sound();
  if (engine::Rigidbody* r = rb.get())
    r->add_force((object().position() - bulletPosition) * pushForce, engine::ForceMode::Impulse);
  drench(bulletPosition);
  if (body) body->apply_hit(true);
}

bool mid_chest_Joint::check_if_belong_to_controller(Body_Controller* that) {
  return that != nullptr && controller.get() == that;
}

void mid_chest_Joint::item_Delete() {
  if (Body_Controller* body = controller.get()) body->Delete_Body();
}

void mid_chest_Joint::item_Activate() {}

void mid_chest_Joint::item_walk() {
  if (Body_Controller* body = controller.get()) body->toggle_Walk();
}

void mid_chest_Joint::Enable_Collision() {
  coll = get_component<engine::BoxCollider>();
  rb = get_component<engine::Rigidbody>();
  if (engine::Rigidbody* r = rb.get()) r->set_kinematic(false);
  if (engine::BoxCollider* c = coll.get()) c->set_enabled(true);
}

void mid_chest_Joint::disable_balance() {
  if (Balance* b = bl.get()) engine::destroy(*b);
  bl.reset();
}

Balance* mid_chest_Joint::get_Balance() const {
  return bl.get();
}

void mid_chest_Joint::Apply_Blood(bool break_Joints) {
  if (!fully_Blooded) {
    if (Joint_Splat_Controller* splatter = Joint_splatter.get()) splatter->fully_Blood();
    fully_Blooded = true;
    Hit_Force = Blooded_Force;
  }
  if (break_Joints)
    if (Body_Controller* body = controller.get()) body->Do_Deception_Effect(&object());
}

void mid_chest_Joint::on_collision_enter(const engine::Collision& collision) {
  if (!collision.object) return;
  if (collision.object->tag == "wall") {
    Reaction_To_Wall(collision);
  } else if (collision.object->tag == "bomb") {
    if (Body_Controller* body = controller.get()) body->Play_ExplosiveTouch_Sound();
  }
}

void mid_chest_Joint::Reaction_To_Wall(const engine::Collision& collision) {
  float speed = collision.relative_velocity.length();
  if (print_Impulse) engine::log_warning("impulse :", speed);
  Body_Controller* body = controller.get();
  if (speed < Hit_Force) {
    if (body) body->Play_Ground_Sound();
    return;
  }
  engine::Vec2 p = collision.contact_count > 0 ? collision.contacts[0].point : object().position();
  if (!fully_Blooded && drench(p))
    if (body) body->Body_Lost_Balance();
  if (body) body->Wall_Hit(collision.object, p);
}

void mid_chest_Joint::on_trigger_enter(engine::Collider& other) {
  if (enemy_behaviour* enemy = enemyBehaviour.get()) enemy->Tigger_(other);
}

void mid_chest_Joint::on_trigger_exit(engine::Collider& other) {
  const std::string& tag = other.object().tag;
  if ((tag == "sword" || tag == "hilt") && some_Sword_fixed) {
    if (sword_part* s = fixed_sword.get()) s->BodyCall_release_Knife();
    some_Sword_fixed = false;
  } else if (tag == "body") {
    if (enemy_behaviour* enemy = enemyBehaviour.get()) enemy->Tigger_Exit(other);
  }
}

bool mid_chest_Joint::Apply_Clothes(engine::Object* clotheSprite, int type, bool is_Shield) {
  Body_Controller* body = controller.get();
  return body && body->wear_clothes(clotheSprite, type, is_Shield, body_Part);
}

void mid_chest_Joint::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("body_Part", body_Part);
  out.field("wearing_a_shield", wearing_a_shield);
}
