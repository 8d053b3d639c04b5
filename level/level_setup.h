#pragma once
// Runs one level: sets up the player's body and the enemies, turns the two sticks and the keys
// into walking, aiming, attacking and jumping, declares the level lost or won, revives the
// player for a watched video, and moves on to the next level or restarts this one.
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "level/level_player.h"

namespace engine {
class Input;
namespace ui {
class Label;
}
}  // namespace engine

class Body_Controller;
class enemy_controller;
class followplayer;
class livings_controller;

class level_setup : public level_player_source {
 public:
  int Living_Type = 0;                              // scene
  engine::Ref<followplayer> cam_Follow;             // scene
  engine::Ref<Body_Controller> Level_Living;        // scene; replaced by a revive
  float speed = 2.0f;                               // scene
  float Walk_gap = 0.01f;                           // dead zone of the movement stick
  engine::Ref<livings_controller> living_controll;  // scene
  engine::Ref<enemy_controller> enemyControlls;     // scene
  engine::AudioClip Lose_Sound;                     // scene
  engine::AudioClip Win_Sound;                      // scene
  bool game_end = false;
  engine::Vec2 death_pos;
  float x = 0.0f;
  float rot_X = 0.0f;
  float rot_y = 0.0f;
  float angle = 0.0f;
  float rot_joy_Gap = 0.01f;  // scene
  float plusAngle = 90.0f;    // scene
  float attack_delay = 1.0f;  // scene
  float tmp_timer = 0.0f;
  // The arrows and A/D stand in for the movement stick while it is at rest (desktop).
  bool keys_drive_stick = true;  // scene
  // The walk never takes the player's chest past these: the level's end walls stand beyond.
  float walk_min_x = -1e9f;  // scene
  float walk_max_x = 1e9f;   // scene
  // Aim by keys: once Return or an aim key is pressed, until the aim stick is used, the weapon
  // points along the facing, raised by `key_aim` degrees (Up/W raise it, Down/S lower it).
  float key_aim = 0.0f;
  float key_aim_speed = 90.0f;  // scene: degrees per second while a key is held
  float key_aim_min = -60.0f;   // scene
  float key_aim_max = 75.0f;    // scene
  int facing = 1;               // the way the player last walked
  bool aim_by_keys = false;
  float key_raise_time = 0.25f;  // scene: seconds the gun takes to come up
  // scene: a jump press keeps asking the body this long, so a tap made mid-stride, with both
  // feet off the ground for a moment, still jumps once a foot is down.
  float jump_buffer = 0.2f;
  // Shown once a key has been used: a touch-only device never sees it.
  engine::Ref<engine::Object> keys_hint;  // scene
  // The run so far, summed up on the won screen.
  int coins_taken = 0;
  float run_time = 0.0f;
  engine::Ref<engine::ui::Label> win_summary;  // scene
  // Why the level was lost: "fall", "shots" or "knock"; told on the lost screen.
  std::string lost_cause;
  engine::Ref<engine::ui::Label> lost_title;   // scene
  engine::Ref<engine::ui::Label> lost_reason;  // scene

  /// The level controller of the loaded scenes (found and kept when none is kept), or nullptr.
  static level_setup* Instance();

  void Level_Lost();
  void Lost_By_DeadZone(engine::Vec2 respawn_Point);
  void Level_Win();
  /// Asks for a rewarded video; a watched one revives the player near where it was lost.
  void revive();
  void grant_revive(bool is_watched);
  void Next();
  void Restart();
  /// Attacks when the shared throttle allows it.
  void Attack();
  /// Jumps now if the body can, or as soon as it can within `jump_buffer`.
  void Jump();
  /// Sends the hand angle of the last aim-stick values, dead zone or not.
  void apply_hand_rotation();
  /// The hand angle, in degrees, that an aim-stick deflection gives.
  [[nodiscard]] static float hand_angle(float rx, float ry, float plus_angle);
  /// The hand angle of the key aim: along `facing_sign`, raised by `raise_deg`.
  [[nodiscard]] static float key_hand_angle(int facing_sign, float raise_deg, float plus_angle);
  /// Counts a coin pickup's coins into the run.
  void coins_picked(int amount);
  /// The pause page opened or closed: time stands still while it is open.
  void pause_changed(bool open);
  [[nodiscard]] bool paused() const { return paused_; }

  [[nodiscard]] Body_Controller* player_body() const override { return Level_Living.get(); }

  void awake() override;
  void on_enable() override;
  void update() override;
  void fixed_update() override;
  void on_destroy() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "level_setup"; }

 private:
  void play(const engine::AudioClip& clip);
  static void show(engine::Object* screen, bool on);
  void read_keys(const engine::Input& in);
  void tell_loss(const char* cause);
  bool paused_ = false;
  float speed_before_pause_ = 1.0f;
  float start_time_ = 0.0f;
  bool enabled_once_ = false;
  // Key presses seen by a frame, kept for the next physics step: a frame may run no step.
  bool return_tapped_ = false;
  float jump_until_ = -1.0f;  // game time up to which a jump press is still asked for
  void try_jump();
  static engine::SingleInstance<level_setup> instance_;
};
