/*
 * Runs one ragdoll's shared state: it labels the limbs, keeps health, ends the body's life, drives
 * the walk cycle and sends out sounds and blood. Limbs are addressed by their index in
 * Body_Joints, so the order of that list matters throughout; the middle chest segment is separate
 * and needs its own step in each whole-body loop. Hits, bombs and walking set flags and deadlines,
 * and fixed_update acts on them later. Wall blood passes through Wall_Hit, Wall_Blood and
 * get_Splat_Pos, which share splat_angle. Set_Up_Body supplies the livings controller, without
 * which clips are silent and no wall splat is placed.
 */
#include "bodies/Body_Controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bodies/Balance.h"
#include "bodies/Blood_Splat.h"
#include "bodies/JointBehaviour.h"
#include "bodies/Joint_Splat_Controller.h"
#include "bodies/health_bar_controller.h"
#include "bodies/mid_chest_Joint.h"
#include "engine/core/dump_fields.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "level/hand_weapon.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"

namespace {

// Timers here store a deadline on this clock rather than a remaining duration, so each check
// compares the stored value with a fresh reading.
float now() {
  return engine::time().time();
}

// Health sums are taken wide and held inside int: endless hits or a huge heal never overflow.
int saturated(long long v) {
  // The clamp has to come before the cast. With health 10 and a heal of 2147483647 the wide sum is
  // 2147483657, which is held at 2147483647.
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Limb indices the walk cycle and the weapon address.
constexpr std::size_t kFrontUpperArm = 3;
// Also the last index of the head, torso and front arm run that set_living_for_level_mode treats
// specially.
constexpr std::size_t kFrontLowerArm = 4;
constexpr std::size_t kBackUpperArm = 5;
constexpr std::size_t kBackLowerArm = 6;
constexpr std::size_t kFirstUpperLeg = 7;
constexpr std::size_t kFirstLowerLeg = 8;
constexpr std::size_t kSecondUpperLeg = 9;
// The highest index the walk cycle uses; start() needs more than 10 limbs before it reads this
// one.
constexpr std::size_t kSecondLowerLeg = 10;

// With less blood, wall splats are this much smaller and tears spray this share of drops.
constexpr float kLessBloodSplat = 0.55f;
constexpr float kLessBloodDrops = 0.4f;
}  // namespace

// Health is filled only when there is a bar to size; a body without one keeps the health value it
// already has.
void Body_Controller::start() {
  Set_BodyParts();
  if (health_bar_controller* bar = healthBar.get()) {
    health = StartHealth;
    bar->Set_blood_Gap(StartHealth);
  }
  // Mirrored as drawn: at the head itself or anywhere above it (a body mirrored at its root).
  // Such a body starts facing -x, the side of the back aiming sector.
  if (!Body_Joints.empty())
    if (JointBehaviour* head = Body_Joints[0].get(); head && head->object().lossy_scale().x < 0) {
      // These two are set as a pair because Use_Weapon compares them to decide which way up a
      // weapon is drawn. Changing one alone would turn the weapon over.
      scale_factor = -1;
      is_weapon_forward = false;
    }
  if (Body_Joints.size() > kSecondLowerLeg)
    if (JointBehaviour* leg = Body_Joints[kSecondLowerLeg].get())
      last_jump_y = leg->object().position().y + Jump_Offset.y;
}

// Labels limbs by position in the list, so reordering Body_Joints changes which hits count as
// vital and which clothes fit. Extra limbs past the thirteenth keep the label they had.
void Body_Controller::Set_BodyParts() {
  static constexpr int kParts[] = {HEAD, CHEST, CHEST, HAND, HAND, HAND, HAND,
                                   LEG,  LEG,   LEG,   LEG,  FEET, FEET};
  // Twelve limbs are enough to count as having feet: index 11 is then labelled FEET and index 12
  // does not exist.
  if (Body_Joints.size() < 12) has_feet = false;
  std::size_t n = std::min(Body_Joints.size(), std::size(kParts));
  // Without feet the labels stop after the lower legs, at index 10.
  if (!has_feet) n = std::min<std::size_t>(n, 11);
  for (std::size_t i = 0; i < n; ++i)
    if (JointBehaviour* limb = Body_Joints[i].get()) limb->body_Part = kParts[i];
  if (mid_chest_Joint* chest = chest_Joint.get()) chest->body_Part = CHEST;
}

// The controller is stored first, then collisions are enabled on the limbs and the separate chest;
// segments that are gone are skipped.
void Body_Controller::Set_Up_Body(livings_controller* that) {
  controller = that;
  for (const auto& ref : Body_Joints)
    if (JointBehaviour* limb = ref.get()) limb->Enable_Collision();
  if (mid_chest_Joint* chest = chest_Joint.get()) chest->Enable_Collision();
}

void Body_Controller::set_living_for_level_mode() {
  for (std::size_t i = 0; i < Body_Joints.size(); ++i) {
    JointBehaviour* limb = Body_Joints[i].get();
    if (!limb) continue;
    limb->can_be_moved = false;
    // Covers indices 0 to 4, the head, both torso limbs and the front arm. The back arm and the
    // legs keep their setting.
    if (i <= kFrontLowerArm) limb->can_balance_disabled = false;
  }
  if (mid_chest_Joint* chest = chest_Joint.get()) chest->can_be_moved = false;
}

// Follows the chest segment, and falls back to the root object's position when the chest is gone.
engine::Vec2 Body_Controller::get_body_pos() const {
  const mid_chest_Joint* chest = chest_Joint.get();
  return chest ? chest->object().position() : object().position();
}

// The pointer is borrowed from the chest component and is null once the chest is gone, so callers
// must check it.
engine::Object* Body_Controller::get_Chest_Joint() const {
  const mid_chest_Joint* chest = chest_Joint.get();
  return chest ? &chest->object() : nullptr;
}

// Removal goes through the livings controller; a body without one stays where it is.
void Body_Controller::Delete_Body() {
  if (livings_controller* c = controller.get()) c->Destroy_Living(this);
}

// Mirrors the root by negating its x scale, so a second call undoes the first. scale_factor is
// left alone, while toggle_Walk reads the sign of this scale.
void Body_Controller::Flip() {
  engine::Vec2 s = object().local_scale();
  object().set_local_scale({-s.x, s.y});
}

// Clearing Animate_WALK stops fixed_update from setting new walk targets on the limp limbs. The
// callback runs last, so its handler finds the body already marked dead and every remaining
// segment without balance.
void Body_Controller::Body_Lost_Balance() {
  if (Animate_WALK) Animate_WALK = false;
  is_dead = true;
  for (const auto& ref : Body_Joints)
    if (JointBehaviour* limb = ref.get()) limb->disable_balance();
  if (mid_chest_Joint* chest = chest_Joint.get()) chest->disable_balance();
  if (death_CallBack) death_CallBack();
}

void Body_Controller::apply_hit(bool deadly_part) {
  // Integer division: with StartHealth 10 a vital hit costs 3, so health goes 7, 4, 1, -2 and the
  // fourth hit kills. Other parts cost 1, which takes ten hits.
  int loss = deadly_part ? StartHealth / 3 : 1;
  health = saturated(static_cast<long long>(health) - loss);
  health_bar_controller* bar = healthBar.get();
  if (health <= 0) {
    if (bar) bar->object().set_active(false);
    // The bar has just been hidden, so no timed hiding is pending for it.
    hide_healthBar = false;
    Body_Lost_Balance();
    return;
  }
  if (bar) bar->Apply_Hit_Effect(loss);
  hide_healthBar = true;
  // Each further hit or heal moves the deadline, so the bar stays up for Hide_Health_Bar_After
  // seconds from the latest one.
  tmp_healthbar_counter = now() + Hide_Health_Bar_After;
}

void Body_Controller::Heal_Player(int heal_amount) {
  health = saturated(static_cast<long long>(health) + heal_amount);
  // The bar is told the amount healed, or StartHealth once the cap is reached. From 4 of 10, a
  // heal of 3 gives health 7 and tells 3; from 8, a heal of 5 gives health 10 and tells 10.
  int told = heal_amount;
  if (health >= StartHealth) {
    health = StartHealth;
    told = StartHealth;
  }
  if (health_bar_controller* bar = healthBar.get()) bar->Apply_Heal_Effect(told);
  hide_healthBar = true;
  tmp_healthbar_counter = now() + Hide_Health_Bar_After;
}

// Kills the body outright without touching health. Type -1 also splashes walls and passes true to
// Apply_Blood on every segment; other types pass false. Only the chest is pushed here.
void Body_Controller::Apply_A_Bomb(int bomb_type, engine::Vec2 bomb_Pos) {
  if (!is_dead) {
    is_dead = true;
    if (Animate_WALK) Animate_WALK = false;
  }
  if (death_CallBack) death_CallBack();
  bool break_Joints = bomb_type == -1;
  mid_chest_Joint* chest = chest_Joint.get();
  if (break_Joints) {
    livings_controller* c = controller.get();
    // Does nothing when there is no livings controller or it finds no wall. Each segment that has
    // a wall goes through Wall_Hit, so it brings both blood and sound.
    auto splat_on_nearest_wall = [&](engine::Object& segment) {
      engine::Vec2 p = segment.position();
      if (engine::Object* wall = c ? c->get_Nearest_Wall(p) : nullptr) Wall_Hit(wall, p);
    };
    // Walls are splashed before the loops below change any segment, so the splats are placed from
    // where the segments were when the bomb went off.
    for (const auto& ref : Body_Joints)
      if (JointBehaviour* limb = ref.get()) splat_on_nearest_wall(limb->object());
    if (chest) splat_on_nearest_wall(chest->object());
  }
  for (const auto& ref : Body_Joints) {
    if (JointBehaviour* limb = ref.get()) {
      limb->Apply_Blood(break_Joints);
      limb->disable_balance();
    }
  }
  if (chest) {
    props_controller::Apply_Bomb_Push(chest->rb.get(), bomb_Pos, bomb_type);
    chest->Apply_Blood(break_Joints);
    chest->disable_balance();
  }
}

// The single way out for this class's sounds. An empty clip, a missing controller or a missing
// source means silence, so callers need not check.
void Body_Controller::play(const engine::AudioClip& clip, float volume) {
  if (clip.empty()) return;
  livings_controller* c = controller.get();
  engine::AudioSource* source = c ? c->music.get() : nullptr;
  if (source) source->play_one_shot(clip, volume);
}

void Body_Controller::play_random(const std::vector<engine::AudioClip>& clips, float min_volume,
                                  float max_volume) {
  if (clips.empty()) return;
  // pick needs a non-empty list, which the line above ensures.
  const engine::AudioClip& clip = *engine::random().pick(clips);
  play(clip, engine::random().range(min_volume, max_volume));
}

void Body_Controller::Play_Sword_Sound(const engine::AudioClip& ss) {
  float t = now();
  // last_sword_played holds the end of the quiet period, not the time of the last sound. With
  // min_sound 1, a clip at time 5 stores 6; a call at exactly 6 is refused and one at 6.1 plays.
  if (!(t > last_sword_played)) return;
  play(ss, engine::random().range(0.4f, 0.6f));
  last_sword_played = t + min_sound;
}

void Body_Controller::Play_Ground_Sound() {
  float t = now();
  // An empty list returns before the timer is set, so no quiet period begins when there was
  // nothing to play.
  if (!(t > last_ground_sound) || Hit_ground_Sounds.empty()) return;
  play_random(Hit_ground_Sounds, 1.0f, 1.0f);
  last_ground_sound = t + min_sound;
}

// Keeps its own deadline, so sword and ground sounds do not hold this one back.
void Body_Controller::Play_ExplosiveTouch_Sound() {
  float t = now();
  if (!(t > last_explosive_sound)) return;
  play(explosive_Tocuh_Sound, engine::random().range(0.2f, 0.4f));
  last_explosive_sound = t + min_sound;
}

void Body_Controller::Play_BulletHit_Sound() {
  play(Bullet_Hit_Sound, 1.0f);
}

void Body_Controller::Play_Bullet_ShieldHit_Sound() {
  play(Bullet_on_Shield, 1.0f);
}

// Particles depend on the blood setting, but the sound plays at every level, even when the picked
// template is null.
void Body_Controller::Do_Deception_Effect(engine::Object* Joint) {
  if (!Joint) return;
  if (!Brake_Effects.empty() && engine::settings().blood() != engine::BloodLevel::Off) {
    const auto& tpl = *engine::random().pick(Brake_Effects);
    if (tpl) {
      engine::Object& fx = engine::spawn(*tpl, Joint->position(), Joint->rotation(), Joint);
      // Changes the emitter of the spawned object, not the template. The cast drops the fraction:
      // a burst of 7 becomes 2.8 and then 2.
      if (engine::settings().blood() == engine::BloodLevel::Less)
        if (auto* drops = fx.get_component<engine::ParticleEmitter>())
          drops->settings.burst =
              static_cast<int>(static_cast<float>(drops->settings.burst) * kLessBloodDrops);
    }
  }
  play_random(Brake_Sounds, 0.4f, 0.9f);
}

void Body_Controller::Do_Brake_Effect(engine::Object*) {
  play_random(Brake_Sounds, 0.4f, 0.9f);
}

void Body_Controller::Wall_Hit(engine::Object* wall, engine::Vec2 contact_Point) {
  if (!wall) return;
  Wall_Blood(wall, contact_Point);
  play_random(Wall_Hit_Sounds, 0.3f, 0.8f);
}

// get_Splat_Pos must run before the rotation is worked out, because it sets splat_angle for this
// wall. A splat needs a template, a parent and blood switched on; the splat sound plays
// regardless.
void Body_Controller::Wall_Blood(engine::Object* other, engine::Vec2 contact_point) {
  if (!other) return;
  engine::Vec3 p = get_Splat_Pos(other, engine::Vec3(contact_point, 0.0f));
  float bound = data ? data->splat_Rot_Bounds : 0.0f;
  // On a wall named left with a bound of 10, the result lies between -100 and -80 degrees. Without
  // data the bound is 0 and the angle is exact.
  float rot = splat_angle + engine::random().range(-bound, bound);
  livings_controller* c = controller.get();
  engine::Object* parent = c ? c->Splat_Parents.get() : nullptr;
  const engine::BloodLevel blood = engine::settings().blood();
  if (splatTemplate && parent && blood != engine::BloodLevel::Off) {
    engine::Object* made = Splat_Pool::of(*parent).place(*splatTemplate, p.xy(), rot);
    // The size is written at full blood too, so it never depends on the scale the returned object
    // already had.
    const float size = blood == engine::BloodLevel::Less ? kLessBloodSplat : 1.0f;
    if (made) made->set_local_scale({size, size});
  }
  play_random(Splat_Sounds, 0.1f, 0.35f);
}

// Floors and ceilings keep the contact's x and replace y; side walls keep y and replace x. The
// name must match exactly. An unknown wall returns the point unchanged and leaves splat_angle from
// the previous call.
engine::Vec3 Body_Controller::get_Splat_Pos(engine::Object* other, engine::Vec3 particalPos) {
  if (!other) return particalPos;
  // Stands in when the body has no data, so placement still has ranges to draw from.
  static const Walls_Data kDefaults;
  const Walls_Data& d = data ? *data : kDefaults;
  auto rnd = [](float a, float b) { return engine::random().range(a, b); };
  const std::string& n = other->name;
  float x = particalPos.x, y = particalPos.y;
  if (n == "ground") {
    splat_angle = 0.0f;
    return {x, rnd(d.splat_Min_Y, d.splat_Max_Y), 0.0f};
  }
  if (n == "left") {
    splat_angle = -90.0f;
    return {rnd(d.splat_Left_Min_X, d.splat_Left_Max_X), y, 0.0f};
  }
  if (n == "right") {
    splat_angle = 90.0f;
    return {rnd(d.splat_Right_Min_X, d.splat_Right_Max_X), y, 0.0f};
  }
  if (n == "up") {
    splat_angle = 180.0f;
    return {x, rnd(d.splat_Up_Min_Y, d.splat_Up_Max_Y), 0.0f};
  }
  if (n == "self_right") {
    splat_angle = 90.0f;
    return {61.554f, y, 0.0f};
  }
  if (n == "Hole_ground") {
    splat_angle = 0.0f;
    return {x, -22.476f, 0.0f};
  }
  if (n == "Hole2_ground") {
    splat_angle = 0.0f;
    return {x, -163.0f, 0.0f};
  }
  if (n == "Hole_Right") {
    splat_angle = 90.0f;
    return {39.347f, y, 0.0f};
  }
  if (n == "Hole_Left") {
    splat_angle = -90.0f;
    return {5.72f, y, 0.0f};
  }
  return particalPos;
}

// Checks the range before indexing, so callers may ask for limbs that a smaller body does not
// have.
Balance* Body_Controller::limb_balance(std::size_t i) const {
  if (i >= Body_Joints.size()) return nullptr;
  JointBehaviour* limb = Body_Joints[i].get();
  return limb ? limb->get_Balance() : nullptr;
}

void Body_Controller::set_limb_target(std::size_t i, float target) {
  if (Balance* b = limb_balance(i)) b->set_target(target);
}

// A dead body can only be switched off, never set walking.
void Body_Controller::toggle_Walk() {
  if (is_dead) {
    if (Animate_WALK) Animate_WALK = false;
    return;
  }
  if (Animate_WALK) {
    stop_Walk_Anim();
    return;
  }
  Animate_WALK = true;
  // Under a mirrored root the upper legs stay at 0 and the lower legs alone swing, between -40 and
  // 40. The test for 0 makes this change happen once.
  if (object().local_scale().x < 0 && target_Leg_Angle != 0.0f) {
    target_Leg_Angle = 0.0f;
    target_LowerLeg_Angle = -40.0f;
  }
}

void Body_Controller::stop_Walk_Anim() {
  Animate_WALK = false;
  set_limb_target(kBackUpperArm, 0.0f);
  // While reset_hand is set the front arm is holding an aim, so it is left alone; fixed_update
  // lowers it at attack_timer.
  if (!reset_hand) {
    set_limb_target(kFrontUpperArm, 0.0f);
    set_limb_target(kFrontLowerArm, 0.0f);
  }
  for (std::size_t i :
       {kBackLowerArm, kFirstUpperLeg, kSecondUpperLeg, kFirstLowerLeg, kSecondLowerLeg})
    set_limb_target(i, 0.0f);
}

void Body_Controller::walk_push(int forward_sign) {
  mid_chest_Joint* chest = chest_Joint.get();
  engine::Rigidbody* r = chest ? chest->rb.get() : nullptr;
  if (r) r->add_force({walk_push_force * static_cast<float>(forward_sign), 0.0f});
}

void Body_Controller::Use_Weapon(hand_weapon* that) {
  if (!that) return;
  engine::Object& w = that->object();
  engine::Vec2 pos = w.local_position();
  float rot = w.local_rotation();
  engine::Vec2 scale = w.local_scale();
  // The previous weapon is switched off, not destroyed, and taking the same weapon again skips
  // this.
  if (hand_weapon* held = weapon.get(); held && held != that) held->object().set_active(false);
  weapon = that;
  JointBehaviour* arm =
      Body_Joints.size() > kFrontLowerArm ? Body_Joints[kFrontLowerArm].get() : nullptr;
  if (arm) w.set_parent(&arm->object(), false);
  // The local pose was read before the parent changed and is written back here, so the weapon
  // keeps the same offset from the arm.
  w.set_local_position(pos);
  w.set_local_rotation(rot);
  // Drawn upright for the way this body faces, which need not be the way the last holder
  // faced (a revived body takes the lost body's weapon facing forward).
  const float upright = is_weapon_forward == (scale_factor > 0) ? 1.0f : -1.0f;
  // fabs drops the last holder's sign. With scale_factor -1 and is_weapon_forward false the two
  // agree and y is positive; with scale_factor 1 and false, y is negative.
  w.set_local_scale({scale.x, std::fabs(scale.y) * upright});
  w.set_active(true);
}

void Body_Controller::fixed_update() {
  // A body standing idle has nothing to do in the step.
  if (!Animate_WALK && !reset_hand && !hide_healthBar) return;
  float t = now();
  if (Animate_WALK && t > tmp_timer) {
    tmp_timer = t + time_redo;
    // factor_ flips between 1 and -1 at each swing. With the default angles, at 1 the front upper
    // arm goes to 20 and the back one to -20, the first upper leg to 40 and the second to -40; the
    // next swing swaps them.
    float f = static_cast<float>(factor_);
    if (!reset_hand) {
      set_limb_target(kFrontUpperArm, target_Hand_Angle * f);
      set_limb_target(kFrontLowerArm, target_LowerHand_Angle * f);
    }
    set_limb_target(kBackUpperArm, -(target_Hand_Angle * f));
    set_limb_target(kBackLowerArm, -(target_LowerHand_Angle * f));
    set_limb_target(kFirstUpperLeg, target_Leg_Angle * f);
    set_limb_target(kSecondUpperLeg, -(target_Leg_Angle * f));
    set_limb_target(kFirstLowerLeg, target_LowerLeg_Angle * f);
    set_limb_target(kSecondLowerLeg, -(target_LowerLeg_Angle * f));
    factor_ = -factor_;
  }
  // Comes after the walk step, so an arm lowered here rejoins the cycle at the next swing.
  if (reset_hand && t > attack_timer) {
    set_limb_target(kFrontUpperArm, 0.0f);
    set_limb_target(kFrontLowerArm, 0.0f);
    reset_hand = false;
  }
  if (hide_healthBar && t > tmp_healthbar_counter)
    if (health_bar_controller* bar = healthBar.get()) bar->object().set_active(false);
}

// Segments without a splatter add nothing to the blood count, and the chest is added apart from
// the limbs.
void Body_Controller::dump_fields(engine::DumpFields& out) const {
  dump_clothes(out);
  out.field("is_dead", is_dead);
  out.field("Animate_WALK", Animate_WALK);
  out.field("health", health);
  // Bleeding: blood shows on some segment.
  int splats = 0;
  for (const auto& ref : Body_Joints)
    if (const JointBehaviour* limb = ref.get())
      if (const Joint_Splat_Controller* s = limb->Joint_splatter.get()) splats += s->active_count;
  if (const mid_chest_Joint* chest = chest_Joint.get())
    if (const Joint_Splat_Controller* s = chest->Joint_splatter.get()) splats += s->active_count;
  out.field("blood_splats", splats);
  dump_combat_fields(out);
}
