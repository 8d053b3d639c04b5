/*
 * Shared reactions of a ragdoll segment to blades, walls and menu actions. Blade hits go through
 * the subclass's Apply_Blood_WeoponHit, which decides what the blood costs the body, while hard
 * wall knocks call drench here directly. fully_Blooded and Hit_Force change together in drench and
 * soak, so a drenched segment answers to a different knock threshold. Effects on the whole body
 * are passed to controller and skipped when it is null.
 */
#include "bodies/body_segment.h"

#include "bodies/Balance.h"
#include "bodies/Body_Controller.h"
#include "bodies/Joint_Splat_Controller.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "props/sword_part.h"

void body_segment::start() {
  bl = get_component<Balance>();
  rb = get_component<engine::Rigidbody>();
  coll = get_component<engine::BoxCollider>();
}

// Returns true for the one hit that completes the blood and false afterwards, so callers can tie
// one-time effects to it. Without a splat controller the segment is not drenched this way.
bool body_segment::drench(engine::Vec2 p) {
  if (fully_Blooded) return false;
  Joint_Splat_Controller* splatter = Joint_splatter.get();
  if (!splatter) return false;
  fully_Blooded = splatter->Apply_Splat(p);
  // With the default values the threshold falls from 500 to 25, so a wall knock at speed 30 makes
  // a ground sound before this and counts as a hard hit after it.
  if (fully_Blooded) Hit_Force = Blooded_Force;
  return fully_Blooded;
}

// Unlike drench, this marks the segment drenched even when it has no splat controller.
void body_segment::soak() {
  if (fully_Blooded) return;
  if (Joint_Splat_Controller* splatter = Joint_splatter.get()) splatter->fully_Blood();
  fully_Blooded = true;
  Hit_Force = Blooded_Force;
}

void body_segment::push_from(engine::Vec2 from, float pushForce) {
  // The offset is not normalised, so the impulse grows with distance: a hit 0.5 away with
  // pushForce 10 gives 5, and one at the segment's exact position gives none.
  if (engine::Rigidbody* r = rb.get())
    r->add_force((object().position() - from) * pushForce, engine::ForceMode::Impulse);
}

bool body_segment::release_blade_on_exit(const std::string& tag) {
  if ((tag != "sword" && tag != "hilt") || !some_Sword_fixed) return false;
  if (sword_part* s = fixed_sword.get()) s->BodyCall_release_Knife();
  some_Sword_fixed = false;
  return true;
}

void body_segment::sword_call(const engine::AudioClip& sound, engine::Vec2 nearest_Pos,
                              sword_part* contr) {
  // A segment holds one blade at a time. The old one must be released before fixed_sword is
  // overwritten, or it could no longer be reached from here.
  if (some_Sword_fixed)
    if (sword_part* s = fixed_sword.get()) s->BodyCall_release_Knife();
  fixed_sword = contr;
  some_Sword_fixed = true;
  if (Body_Controller* body = controller.get()) body->Play_Sword_Sound(sound);
  Apply_Blood_WeoponHit(nearest_Pos);
}

void body_segment::sword_attack(const engine::AudioClip& sound, engine::Vec2 nearest_Pos) {
  if (Body_Controller* body = controller.get()) body->Play_Sword_Sound(sound);
  Apply_Blood_WeoponHit(nearest_Pos);
}

bool body_segment::check_if_belong_to_controller(Body_Controller* that) {
  return that != nullptr && controller.get() == that;
}

void body_segment::item_Delete() {
  if (Body_Controller* body = controller.get()) body->Delete_Body();
}

void body_segment::item_Activate() {}

void body_segment::item_walk() {
  if (Body_Controller* body = controller.get()) body->toggle_Walk();
}

void body_segment::Enable_Collision() {
  // Fetched again here so that the call also works before start() has filled the refs.
  rb = get_component<engine::Rigidbody>();
  coll = get_component<engine::BoxCollider>();
  if (engine::Rigidbody* r = rb.get()) r->set_kinematic(false);
  if (engine::BoxCollider* c = coll.get()) c->set_enabled(true);
}

void body_segment::disable_balance() {
  // The ref is reset along with the destruction, so a second call does nothing and get_Balance
  // returns null.
  if (Balance* b = bl.get()) engine::destroy(*b);
  bl.reset();
}

Balance* body_segment::get_Balance() const {
  return bl.get();
}

void body_segment::on_collision_enter(const engine::Collision& collision) {
  if (!collision.object) return;
  if (collision.object->tag == "wall") {
    Reaction_To_Wall(collision);
  } else if (collision.object->tag == "bomb") {
    if (Body_Controller* body = controller.get()) body->Play_ExplosiveTouch_Sound();
  }
}

void body_segment::Reaction_To_Wall(const engine::Collision& collision) {
  float speed = collision.relative_velocity.length();
  if (print_Impulse) engine::log_warning("impulse :", speed);
  Body_Controller* body = controller.get();
  if (speed < Hit_Force) {
    if (body) body->Play_Ground_Sound();
    return;
  }
  // A collision that reports no contacts still needs a place for the blood, so the segment's own
  // position stands in.
  engine::Vec2 p = collision.contact_count > 0 ? collision.contacts[0].point : object().position();
  if (!fully_Blooded && drench(p) && is_vital())
    if (body) body->Body_Lost_Balance();
  if (body) body->Wall_Hit(collision.object, p);
}

bool body_segment::Apply_Clothes(engine::Object* clotheSprite, int type, bool is_Shield) {
  Body_Controller* body = controller.get();
  return body && body->wear_clothes(clotheSprite, type, is_Shield, body_Part);
}

void body_segment::dump_fields(engine::DumpFields& out) const {
  item::dump_fields(out);
  out.field("body_Part", body_Part);
  out.field("wearing_a_shield", wearing_a_shield);
}
