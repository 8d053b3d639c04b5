#include "level/level_setup.h"

#include <cmath>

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
    engine::Ref<level_setup> self(this);
    body->set_Death_CallBack([self] {
      if (level_setup* l = self.get()) l->Level_Lost();
    });
  }
  if (enemy_controller* enemies = enemyControlls.get())
    enemies->Set_up_Enemys(living_controll.get());
}

void level_setup::on_enable() {
  if (enabled_once_) return;
  enabled_once_ = true;
  if (cam_controll* cc = cam_controll::Instance()) cc->can_zoom = false;
}

void level_setup::on_destroy() {
  if (instance_.get() == this) instance_.reset();
}

float level_setup::hand_angle(float rx, float ry, float plus_angle) {
  return std::atan2(-ry, -rx) * 57.29578f - plus_angle;
}

void level_setup::apply_hand_rotation() {
  angle = hand_angle(rot_X, rot_y, plusAngle);
  if (Body_Controller* body = Level_Living.get()) body->Change_hand_Rot(angle);
}

void level_setup::update() {
  const engine::Input& in = engine::input();
  return_tapped_ = return_tapped_ || in.key_down("Return");
  space_tapped_ = space_tapped_ || in.key_down("Space");
}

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
  if (std::fabs(rot_X) >= rot_joy_Gap || std::fabs(rot_y) >= rot_joy_Gap) apply_hand_rotation();

  // Walk.
  engine::ui::Joystick* joy = menu ? menu->joy.get() : nullptr;
  x = joy ? joy->horizontal() : 0.0f;
  if (keys_drive_stick && std::fabs(x) < Walk_gap) x = in.axis_horizontal_raw();
  if (body) {
    if (x >= Walk_gap || x <= -Walk_gap) {
      if (!body->Animate_WALK) body->Animate_WALK = true;
      body->walk_push(x < 0.0f ? -1 : 1);
      // Along the root's own x axis: its rotation counts, its mirroring does not.
      engine::Object& root = body->object();
      const float rad = root.rotation() * 0.017453292f;
      const float step = x * speed * engine::time().delta_time();
      root.set_position(root.position() + engine::Vec2{std::cos(rad), std::sin(rad)} * step);
    } else if (body->Animate_WALK) {
      body->stop_Walk_Anim();
    }
  }

  // Keys: Return wins over Space in the same step. A tap shorter than a step still counts.
  const bool attack = in.key("Return") || return_tapped_;
  const bool jump = in.key("Space") || space_tapped_;
  return_tapped_ = false;
  space_tapped_ = false;
  if (attack) {
    Attack();
  } else if (jump) {
    Jump();
  }
}

void level_setup::Attack() {
  const float now = engine::time().time();
  if (now < tmp_timer) return;
  if (Body_Controller* body = Level_Living.get()) body->Attack();
  tmp_timer = now + attack_delay;
}

void level_setup::Jump() {
  if (Body_Controller* body = Level_Living.get()) body->Jump();
}

void level_setup::play(const engine::AudioClip& clip) {
  cam_controll* cc = cam_controll::Instance();
  if (engine::AudioSource* m = cc ? cc->music() : nullptr) m->play_one_shot(clip);
}

void level_setup::show(engine::Object* screen, bool on) {
  if (screen) screen->set_active(on);
}

void level_setup::Level_Lost() {
  if (game_end) return;
  if (Body_Controller* body = Level_Living.get()) death_pos = body->get_body_pos();
  play(Lose_Sound);
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  show(menu ? menu->LostScreen.get() : nullptr, true);
  game_end = true;
}

void level_setup::Lost_By_DeadZone(engine::Vec2 respawn_Point) {
  if (game_end) return;
  play(Lose_Sound);
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  show(menu ? menu->LostScreen.get() : nullptr, true);
  death_pos = respawn_Point;
  game_end = true;
}

void level_setup::Level_Win() {
  if (game_end) return;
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
  engine::Ref<level_setup> self(this);
  ads->Show_Reward_Video([self](bool watched) {
    if (level_setup* l = self.get()) l->grant_revive(watched);
  });
}

void level_setup::grant_revive(bool is_watched) {
  if (!is_watched) return;
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  if (engine::ui::Joystick* joy = menu ? menu->joy.get() : nullptr) joy->reset();
  livings_controller* livings = living_controll.get();
  Body_Controller* fresh =
      livings ? livings->Revive_New_Living(Living_Type, {death_pos.x - 1.5f, death_pos.y})
              : nullptr;
  if (!fresh) {
    // Nothing to play with: the lost screen stays so the player can restart.
    engine::log_error("level_setup: the revive could not spawn a body");
    return;
  }
  Level_Living = fresh;
  engine::Ref<level_setup> self(this);
  fresh->set_Death_CallBack([self] {
    if (level_setup* l = self.get()) l->Level_Lost();
  });
  if (followplayer* f = cam_Follow.get()) f->followTransform = fresh->get_Chest_Joint();
  show(menu ? menu->LostScreen.get() : nullptr, false);
  game_end = false;
}

void level_setup::Next() {
  if (game_counter* gc = game_counter::Instance()) {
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
  out.field("player_alive", body != nullptr && !body->is_dead);
}
