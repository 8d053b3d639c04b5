// Jumping, aiming and facing, firing and trading the level weapon.
#include <cmath>

#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/mid_chest_Joint.h"
#include "engine/core/dump_fields.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "level/hand_weapon.h"
#include "level/weopon_pickup.h"
#include "sandbox/SideMenu_Controller.h"

namespace {

// Positions in Body_Joints, good as long as that list keeps its order. Where it is indexed below,
// the size is tested first and an empty slot counts as a missing segment.
constexpr std::size_t kHead = 0;
constexpr std::size_t kFrontUpperArm = 3;
constexpr std::size_t kFrontLowerArm = 4;
constexpr std::size_t kFirstLowerLeg = 8;
constexpr std::size_t kSecondLowerLeg = 10;

// Both bounds belong to the back sector.
bool in_back_sector(float a) {
  // The angle is compared as given, without wrapping: -30 is in the sector, -29 is not, and 270
  // counts as forward although it points the same way as -90.
  return a >= -160.0f && a <= -30.0f;
}

void flip_vertical(engine::Object& o) {
  engine::Vec2 s = o.local_scale();
  o.set_local_scale({s.x, -s.y});
}

}  // namespace

// Casts a ray from the lower legs along Jump_Offset and, if the ground and the place qualify, sets
// the chest's velocity. The place is stored on success alone, so refused attempts do not shift the
// next comparison.
void Body_Controller::Jump() {
  // The offset gives both the start and the direction of the ray: {0, -0.5} starts half a unit
  // below the leg and points along {0, -1}. A zero offset has no direction to normalise.
  const float len = std::hypot(Jump_Offset.x, Jump_Offset.y);
  if (len <= 0.0f) return;
  const engine::Vec2 dir = Jump_Offset * (1.0f / len);
  engine::RaycastHit hit;
  engine::Vec2 from;
  // The first hit ends the search, so after the loop from and hit belong to the same leg.
  for (std::size_t leg : {kSecondLowerLeg, kFirstLowerLeg}) {
    JointBehaviour* limb = leg < Body_Joints.size() ? Body_Joints[leg].get() : nullptr;
    if (!limb) continue;
    from = limb->object().position() + Jump_Offset;
    hit = engine::physics().raycast(from, dir, ray_MaxDist);
    if (hit) break;
  }
  if (!hit) return;
  const float x = std::fabs(from.x), y = std::fabs(from.y);
  engine::Object* ground = hit.rigidbody ? &hit.rigidbody->object() : hit.object;
  if (ground && ground->tag == "body") return;
  // Near the last jump's x the height must be about the same too. With gaps of 1 and 0.5, a change
  // of 0.2 in x and 0.8 in y is refused, while 1.5 in x passes whatever the height.
  if (std::fabs(x - last_jump_x) < jump_susspession_gap &&
      std::fabs(y - last_jump_y) > jump_eligible_gap_Y)
    return;
  mid_chest_Joint* chest = chest_Joint.get();
  engine::Rigidbody* r = chest ? chest->rb.get() : nullptr;
  if (!r) return;
  // Replaces the velocity, so sideways speed is dropped and a fall does not weaken the jump.
  r->set_velocity({0.0f, jumpForce});
  last_jump_x = x;
  last_jump_y = y;
}

// Aims both parts of the front arm at one angle and turns head and weapon when that angle enters
// or leaves the back sector. is_weapon_forward remembers the side, so repeated calls within one
// sector flip nothing.
void Body_Controller::Change_hand_Rot(float hand_Rot) {
  attack_timer = engine::time().time() + attack_reset_delay;
  set_limb_target(kFrontUpperArm, hand_Rot);
  set_limb_target(kFrontLowerArm, hand_Rot);
  hand_weapon* held = weapon.get();
  const float sf = static_cast<float>(scale_factor);
  if (in_back_sector(hand_Rot)) {
    if (is_weapon_forward) {
      // The sign test spares a weapon that already lies the right way. With scale_factor -1, y -1
      // gives the product 1 and is flipped to 1, while y 1 stays.
      if (held && held->object().local_scale().y * sf > 0.0f) flip_vertical(held->object());
      is_weapon_forward = false;
      change_facing();
    }
  } else if (!is_weapon_forward) {
    if (held && held->object().local_scale().y * sf < 0.0f) flip_vertical(held->object());
    is_weapon_forward = true;
    change_facing();
  }
  reset_hand = true;
}

// Toggles the sign of the head's x scale rather than setting a side, so it must run once per
// change of is_weapon_forward.
void Body_Controller::change_facing() {
  JointBehaviour* head = Body_Joints.empty() ? nullptr : Body_Joints[kHead].get();
  if (!head) return;
  engine::Vec2 s = head->object().local_scale();
  head->object().set_local_scale({-s.x, s.y});
}

void Body_Controller::Attack() {
  if (hand_weapon* held = weapon.get()) held->Fire_Bullet();
}

void Body_Controller::set_Enemy_Direction(int direc) {
  if (hand_weapon* held = weapon.get()) held->set_Fire_Direction(direc);
}

// Moves the pickup's weapon to the front lower arm. If another weapon is held, the two trade
// places and the pickup stays; otherwise the pickup is switched off. The checks precede the first
// write, so a refused call changes nothing.
void Body_Controller::Change_Weopon(weopon_pickup* thatPi) {
  if (!thatPi) return;
  hand_weapon* next = thatPi->weapon.get();
  if (!next) return;
  JointBehaviour* arm =
      Body_Joints.size() > kFrontLowerArm ? Body_Joints[kFrontLowerArm].get() : nullptr;
  if (!arm) return;
  engine::Object& n = next->object();
  // The pose is read before set_parent and written back afterwards, so the weapon keeps its local
  // numbers under the new parent, apart from the sign of y.
  const engine::Vec2 pos = n.local_position();
  const float rot = n.local_rotation();
  const engine::Vec2 scale = n.local_scale();
  next->avoidBody = this;
  // A mirrored body's muzzle axis runs against its barrel; the holder's facing sign sets it
  // right (an enemy's weapon keeps the direction its enemy gave it).
  if (!next->is_Enemy) next->direction = scale_factor;
  hand_weapon* old = weapon.get();
  if (old && old != next) {
    engine::Object& w = old->object();
    const engine::Vec2 wpos = w.local_position();
    const float wrot = w.local_rotation();
    const engine::Vec2 wscale = w.local_scale();
    // The new weapon is drawn the way up the old one was; the old one goes back upright, as
    // the pickup first held it, so that taking it again turns it by the facing as usual.
    const float ny = wscale.y < 0.0f ? -std::fabs(scale.y) : std::fabs(scale.y);
    const float wy = std::fabs(wscale.y);
    weapon = next;
    n.set_parent(&arm->object(), false);
    n.set_local_position(pos);
    n.set_local_rotation(rot);
    n.set_local_scale({scale.x, ny});
    n.set_active(true);
    thatPi->weapon = old;
    w.set_parent(&thatPi->object(), false);
    w.set_local_position(wpos);
    w.set_local_rotation(wrot);
    w.set_local_scale({wscale.x, wy});
    w.set_active(false);
    if (engine::Sprite* shown = thatPi->Weopon_sprite.get()) shown->texture = old->Weopn_Sprite;
    return;
  }
  // Drawn upright on the side the arm points to; a mirrored body draws it upright on the
  // other side.
  float y = scale.y;
  // True for a forward aim on an unmirrored body and a backward aim on a mirrored one. Forward
  // with scale_factor -1 turns y 0.5 into -0.5 if the x scale is positive.
  const bool keeps_upright = is_weapon_forward == (scale_factor > 0);
  if (scale.x > 0.0f && !keeps_upright) y = -y;
  weapon = next;
  n.set_parent(&arm->object(), false);
  n.set_local_position(pos);
  n.set_local_rotation(rot);
  n.set_local_scale({scale.x, y});
  n.set_active(true);
  thatPi->object().set_active(false);
  if (SideMenu_Controller* menu = SideMenu_Controller::Instance())
    menu->Activate_Swipe_Weapon_Button(nullptr, false);
}

void Body_Controller::dump_combat_fields(engine::DumpFields& out) const {
  out.field("is_weapon_forward", is_weapon_forward);
  out.field("reset_hand", reset_hand);
  out.field("scale_factor", scale_factor);
  const hand_weapon* held = weapon.get();
  out.field("weapon", held ? held->object().name : std::string());
}
