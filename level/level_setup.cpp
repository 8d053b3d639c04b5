/*
 * Runs one level from set-up to win or loss and steers the player's body in between. awake
 * prepares the ragdoll and the enemies; update latches key presses and keeps the run clock;
 * fixed_update turns sticks and keys into aim, walking, shot or jump. Death, a fall and a win each
 * set game_end, so just the first of them counts. A loss can be undone through revive: after a
 * watched video a new body goes into Level_Living, takes over the death callback and the camera,
 * and game_end is cleared.
 */
#include "level/level_setup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bodies/Body_Controller.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "level/enemy_controller.h"
#include "level/followplayer.h"
#include "progress/Ads_Controller.h"
#include "progress/game_counter.h"
#include "props/livings_controller.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"

engine::SingleInstance<level_setup> level_setup::instance_;

level_setup* level_setup::Instance() {
  return instance_.get();
}

void level_setup::awake() {
  Body_Controller* body = Level_Living.get();
  if (!body) {
    engine::log_error("level_setup: the level has no player body");
  } else {
    body->Set_Up_Body(living_controll.get());
    body->set_living_for_level_mode();
    // The body keeps this callback, so it holds a Ref and checks it: a death reported after the
    // level is gone must not reach a destroyed object.
    engine::Ref<level_setup> self(this);
    body->set_Death_CallBack([self] {
      if (level_setup* l = self.get()) l->Level_Lost();
    });
  }
  if (enemy_controller* enemies = enemyControlls.get())
    enemies->Set_up_Enemys(living_controll.get());
  start_time_ = engine::time().time();
  if (engine::Object* hint = keys_hint.get()) hint->set_active(false);
}

void level_setup::on_enable() {
  // Zoom is locked at the first enable alone; enabling the component again leaves the camera's
  // setting as it is then.
  if (enabled_once_) return;
  enabled_once_ = true;
  if (cam_controll* cc = cam_controll::Instance()) cc->can_zoom = false;
}

void level_setup::on_destroy() {
  // Leaving a paused level (restart from the pause page) leaves time running again.
  if (paused_ && engine::time().time_scale() == 0.0f)
    engine::time().set_time_scale(speed_before_pause_);
  // Clears the registration just when it is this level's own, so another level that has already
  // registered keeps its place.
  if (instance_.get() == this) instance_.reset();
}

void level_setup::pause_changed(bool open) {
  // A repeated call with the same state must do nothing: a second open would save the stopped
  // scale 0 as the speed to return to, and closing would leave time standing.
  if (open == paused_) return;
  paused_ = open;
  if (open) {
    speed_before_pause_ = engine::time().time_scale();
    engine::time().set_time_scale(0.0f);
  } else {
    engine::time().set_time_scale(speed_before_pause_);
    // Keys pressed on the page were meant for it.
    return_tapped_ = false;
    jump_until_ = -1.0f;
  }
}

// Builds a unit direction from the facing side and the raise, then uses the same formula as the
// stick. With plus_angle 90 and no raise, facing right gives -180 - 90 = -270, folded to 90;
// facing left gives 0 - 90 = -90.
float level_setup::key_hand_angle(int facing_sign, float raise_deg, float plus_angle) {
  const float r = raise_deg * 0.017453292f;
  float a = hand_angle(static_cast<float>(facing_sign < 0 ? -1 : 1) * std::cos(r), std::sin(r),
                       plus_angle);
  // Level aim gives atan2 of a signed zero: fold the result into (-180, 180].
  while (a <= -180.0f) a += 360.0f;
  while (a > 180.0f) a -= 360.0f;
  return a;
}

void level_setup::coins_picked(int amount) {
  coins_taken = game_counter::add_saturated(coins_taken, amount);
}

float level_setup::hand_angle(float rx, float ry, float plus_angle) {
  // The stick's direction is negated on both axes, a half turn, before the offset comes off. The
  // length of the vector does not matter, just its direction.
  return std::atan2(-ry, -rx) * 57.29578f - plus_angle;
}

void level_setup::apply_hand_rotation() {
  angle = hand_angle(rot_X, rot_y, plusAngle);
  if (Body_Controller* body = Level_Living.get()) body->Change_hand_Rot(angle);
}

void level_setup::update() {
  const engine::Input& in = engine::input();
  // A key press shows in one frame, and a physics step need not run in that frame, so the press is
  // kept until fixed_update has seen it.
  return_tapped_ = return_tapped_ || in.key_down("Return");
  // The jump is kept as a deadline instead of a flag, so a press made shortly before landing can
  // still work.
  if (in.key_down("Space")) jump_until_ = engine::time().time() + jump_buffer;
  // The clock stands still while the level is over, so the result stays as it was at the end.
  if (!game_end) run_time = engine::time().time() - start_time_;
  read_keys(in);
}

// Any listed key brings up the key hint, but only the second group, aiming and shooting, takes the
// aim over from the stick. Walking or jumping by keys leaves the aim mode alone.
void level_setup::read_keys(const engine::Input& in) {
  static const char* const kKeys[] = {"Left", "Right", "A", "D", "Space"};
  static const char* const kAimKeys[] = {"Up", "Down", "W", "S", "Return"};
  bool used = false, aimed = false;
  for (const char* k : kKeys) used = used || in.key_down(k);
  for (const char* k : kAimKeys) aimed = aimed || in.key_down(k);
  if (!used && !aimed) return;
  if (aimed && !aim_by_keys) {
    aim_by_keys = true;
    // The first shot waits for the gun to come up level, so it does not go into the ground.
    tmp_timer = std::max(tmp_timer, engine::time().time() + key_raise_time);
  }
  if (engine::Object* hint = keys_hint.get(); hint && !hint->active_self()) hint->set_active(true);
}

// The order within a step matters: aim comes first and the shot last, so a shot is fired after the
// hand has been given this step's angle.
void level_setup::fixed_update() {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  const engine::Input& in = engine::input();
  Body_Controller* body = Level_Living.get();

  // Aim: both values inside the dead zone keep the hand where it was.
  if (engine::ui::Joystick* aim = menu ? menu->AimJoy.get() : nullptr) {
    rot_X = aim->horizontal();
    rot_y = aim->vertical();
  } else {
    rot_X = rot_y = 0.0f;
  }
  // One axis reaching the gap is enough for the stick to take the aim back from the keys; they
  // regain it with the next press of an aim key.
  if (std::fabs(rot_X) >= rot_joy_Gap || std::fabs(rot_y) >= rot_joy_Gap) {
    aim_by_keys = false;
    apply_hand_rotation();
  } else if (aim_by_keys && body) {
    // Up and down held together cancel out, and key_aim then keeps its value, so the gun stays at
    // the height last chosen.
    const float up =
        (in.key("Up") || in.key("W") ? 1.0f : 0.0f) - (in.key("Down") || in.key("S") ? 1.0f : 0.0f);
    key_aim = std::clamp(key_aim + up * key_aim_speed * engine::time().fixed_delta_time(),
                         key_aim_min, key_aim_max);
    angle = key_hand_angle(facing, key_aim, plusAngle);
    body->Change_hand_Rot(angle);
  }

  // Walk.
  engine::ui::Joystick* joy = menu ? menu->joy.get() : nullptr;
  x = joy ? joy->horizontal() : 0.0f;
  // Keys stand in for the walk stick only while it rests inside its gap, so a pushed stick wins
  // over them.
  if (keys_drive_stick && std::fabs(x) < Walk_gap) x = in.axis_horizontal_raw();
  if (body) {
    if (x >= Walk_gap || x <= -Walk_gap) {
      // Changed only while walking, so a standing player keeps aiming by keys toward the side last
      // walked to.
      facing = x < 0.0f ? -1 : 1;
      if (followplayer* f = cam_Follow.get()) f->facing = facing;
      if (!body->Animate_WALK) body->Animate_WALK = true;
      body->walk_push(x < 0.0f ? -1 : 1);
      // Along the root's own x axis: its rotation counts, its mirroring does not.
      engine::Object& root = body->object();
      const float rad = root.rotation() * 0.017453292f;
      const float step = x * speed * engine::time().delta_time();
      const engine::Vec2 move = engine::Vec2{std::cos(rad), std::sin(rad)} * step;
      // The walk moves the body by hand, so it would push it through a wall in time: it stops
      // at the level's ends instead.
      const float chest_x = body->get_body_pos().x + move.x;
      if ((move.x >= 0.0f || chest_x >= walk_min_x) && (move.x <= 0.0f || chest_x <= walk_max_x))
        root.set_position(root.position() + move);
    } else if (body->Animate_WALK) {
      body->stop_Walk_Anim();
    }
  }

  // Keys: Return wins over Space in the same step. A tap shorter than a step still counts.
  const bool attack = in.key("Return") || return_tapped_;
  const bool jump = in.key("Space") || engine::time().time() < jump_until_;
  // Cleared whether or not a shot follows, so a tap made during the attack delay is dropped, not
  // saved up.
  return_tapped_ = false;
  if (attack) {
    Attack();
    jump_until_ = -1.0f;  // the press is spent on the shot
  } else if (jump) {
    try_jump();
  }
}

void level_setup::Attack() {
  const float now = engine::time().time();
  if (now < tmp_timer) return;
  if (Body_Controller* body = Level_Living.get()) body->Attack();
  // The delay runs from this call even when there was no body to fire.
  tmp_timer = now + attack_delay;
}

// Gives the caller the same buffer as a press of Space and tries at once, without waiting for the
// next physics step.
void level_setup::Jump() {
  jump_until_ = engine::time().time() + jump_buffer;
  try_jump();
}

void level_setup::try_jump() {
  Body_Controller* body = Level_Living.get();
  if (!body) return;
  // Whether the body jumped is read from its last jump position: if neither coordinate changes,
  // the press stays valid and fixed_update tries again until jump_until_ passes.
  const float x = body->last_jump_x, y = body->last_jump_y;
  body->Jump();
  // Jumped: the press is spent, so landing soon after does not jump again.
  if (body->last_jump_x != x || body->last_jump_y != y) jump_until_ = -1.0f;
}

void level_setup::play(const engine::AudioClip& clip) {
  cam_controll* cc = cam_controll::Instance();
  if (engine::AudioSource* m = cc ? cc->music() : nullptr) m->play_one_shot(clip);
}

void level_setup::show(engine::Object* screen, bool on) {
  if (screen) screen->set_active(on);
}

void level_setup::tell_loss(const char* cause) {
  lost_cause = cause;
  // Copied into a string because == between two character pointers would compare addresses, not
  // text.
  const std::string c = cause;
  if (engine::ui::Label* t = lost_title.get())
    t->text = c == "fall" ? "You fell" : c == "shots" ? "You were shot" : "You were knocked out";
  if (engine::ui::Label* r = lost_reason.get())
    r->text = c == "fall" ? "Watch a video to come back where you fell"
                          : "Watch a video to get back up where you were";
}

void level_setup::Level_Lost() {
  // Guards against a second ending: a body that dies after a fall or a win changes neither the
  // message nor death_pos.
  if (game_end) return;
  Body_Controller* body = Level_Living.get();
  // Kept for grant_revive, which places the new body by it; with no body the earlier position
  // stays.
  if (body) death_pos = body->get_body_pos();
  // Only shots take health in a level; a body that dies with health left was knocked down.
  tell_loss(body && body->health <= 0 ? "shots" : "knock");
  play(Lose_Sound);
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  show(menu ? menu->LostScreen.get() : nullptr, true);
  game_end = true;
}

void level_setup::Lost_By_DeadZone(engine::Vec2 respawn_Point) {
  if (game_end) return;
  tell_loss("fall");
  // The view stays on the ground line where the player fell, the message over the level.
  if (followplayer* f = cam_Follow.get()) f->hold_height(respawn_Point.y);
  play(Lose_Sound);
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  show(menu ? menu->LostScreen.get() : nullptr, true);
  // The respawn point is stored, not the body's own position, which would put the revived body
  // back in the pit.
  death_pos = respawn_Point;
  game_end = true;
}

void level_setup::Level_Win() {
  if (game_end) return;
  // The unlock is kept from this moment: restart, menu or closing the game lose nothing.
  if (game_counter* gc = game_counter::Instance()) gc->unlock_next_level();
  // Taken again here because the value from update() is as old as the last frame.
  run_time = engine::time().time() - start_time_;
  if (engine::ui::Label* summary = win_summary.get()) {
    // Rounded to whole seconds before the split, so 59.6 shows as 1:00 and not 0:60; 125.4 gives
    // 2:05, with the zero added below ten.
    const int secs = static_cast<int>(std::lround(run_time));
    summary->text = "Coins " + std::to_string(coins_taken) + "    Time " +
                    std::to_string(secs / 60) + ":" + (secs % 60 < 10 ? "0" : "") +
                    std::to_string(secs % 60);
  }
  play(Win_Sound);
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  show(menu ? menu->WinScreen.get() : nullptr, true);
  game_end = true;
}

void level_setup::revive() {
  Ads_Controller* ads = Ads_Controller::Instance();
  if (!ads) {
    engine::log_error("level_setup: no Ads_Controller in the scene");
    return;
  }
  // The video's answer can come after the level has been left, so the callback checks the Ref
  // before using the level.
  engine::Ref<level_setup> self(this);
  ads->Show_Reward_Video([self](bool watched) {
    if (level_setup* l = self.get()) l->grant_revive(watched);
  });
}

void level_setup::grant_revive(bool is_watched) {
  // An unwatched video changes nothing: the lost screen stays up and game_end stays set.
  if (!is_watched) return;
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  // Drops the stick's old deflection, so the new body does not set off in the direction held when
  // the player lost.
  if (engine::ui::Joystick* joy = menu ? menu->joy.get() : nullptr) joy->reset();
  livings_controller* livings = living_controll.get();
  // The body appears 1.5 to the left of the stored place: a death at (10, 2) revives at (8.5, 2).
  Body_Controller* fresh =
      livings ? livings->Revive_New_Living(Living_Type, {death_pos.x - 1.5f, death_pos.y})
              : nullptr;
  if (!fresh) {
    // Nothing to play with: the lost screen stays so the player can restart.
    engine::log_error("level_setup: the revive could not spawn a body");
    return;
  }
  // Must be replaced before play resumes: input, Level_Lost and the dead zones all reach the
  // player through this reference.
  Level_Living = fresh;
  engine::Ref<level_setup> self(this);
  // The callback from awake belongs to the first body; without this one the death of the new body
  // would not end the level.
  fresh->set_Death_CallBack([self] {
    if (level_setup* l = self.get()) l->Level_Lost();
  });
  if (followplayer* f = cam_Follow.get()) {
    f->followTransform = fresh->get_Chest_Joint();
    f->release_height();
  }
  show(menu ? menu->LostScreen.get() : nullptr, false);
  // Comes last, when body, callback and camera are in place, because from here the level can be
  // lost or won again.
  game_end = false;
}

void level_setup::Next() {
  if (game_counter* gc = game_counter::Instance()) {
    // The counter has to move on before go_to_level(), which is given no level of its own;
    // Restart() makes the same call without this step.
    gc->add_level();
    gc->go_to_level();
  }
}

void level_setup::Restart() {
  if (game_counter* gc = game_counter::Instance()) gc->go_to_level();
}

void level_setup::dump_fields(engine::DumpFields& out) const {
  out.field("Living_Type", Living_Type);
  out.field("speed", speed);
  out.field("game_end", game_end);
  out.field("death_pos.x", death_pos.x);
  out.field("death_pos.y", death_pos.y);
  out.field("x", x);
  out.field("rot_X", rot_X);
  out.field("rot_y", rot_y);
  out.field("angle", angle);
  out.field("attack_delay", attack_delay);
  out.field("tmp_timer", tmp_timer);
  const Body_Controller* body = Level_Living.get();
  out.field("Level_Living", body ? body->object().name : std::string());
  // False both for a dead body and for a missing one; the empty Level_Living name tells the two
  // apart if bodies are named.
  out.field("player_alive", body != nullptr && !body->is_dead);
  out.field("key_aim", key_aim);
  out.field("facing", facing);
  out.field("aim_by_keys", aim_by_keys);
  out.field("coins_taken", coins_taken);
  out.field("run_time", run_time);
  out.field("lost_cause", lost_cause);
  out.field("paused", paused_);
  out.field("time_scale", engine::time().time_scale());
}
