#pragma once
// Root component of one ragdoll: its segments, health, death, sounds and blood effects.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bodies/Walls_Data.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

class JointBehaviour;
class mid_chest_Joint;
class livings_controller;
class health_bar_controller;
class hand_weapon;
class weopon_pickup;
class Balance;

class Body_Controller : public engine::Component {
 public:
  // Body parts; HEAD and CHEST are vital.
  static constexpr int HEAD = 0;
  static constexpr int CHEST = 1;
  static constexpr int HAND = 2;
  static constexpr int LEG = 3;
  static constexpr int FEET = 4;
  // Clothes kinds.
  static constexpr int HAT = 0;
  static constexpr int BEARD = 1;
  static constexpr int VEST = 2;
  static constexpr int MASK = 3;
  static constexpr int COSTUME = 4;
  static constexpr int TSHIRT = 5;
  static constexpr int TROUSER = 6;
  static constexpr int BOOT = 7;

  std::vector<engine::AudioClip> Brake_Sounds;                         // editor
  engine::AudioClip explosive_Tocuh_Sound;                             // editor
  std::vector<engine::AudioClip> Wall_Hit_Sounds;                      // editor
  std::vector<engine::AudioClip> Hit_ground_Sounds;                    // editor
  std::vector<engine::AudioClip> Splat_Sounds;                         // editor
  engine::AudioClip Bullet_Hit_Sound;                                  // editor
  engine::AudioClip Bullet_on_Shield;                                  // editor
  std::vector<engine::Ref<JointBehaviour>> Body_Joints;                // editor
  engine::Ref<mid_chest_Joint> chest_Joint;                            // editor
  std::vector<std::shared_ptr<const engine::Template>> Brake_Effects;  // editor
  float splat_angle = 0.0f;
  std::shared_ptr<const engine::Template> splatTemplate;  // editor
  std::shared_ptr<const Walls_Data> data;                 // editor
  engine::Ref<livings_controller> controller;
  bool is_dead = false;
  std::function<void()> death_CallBack;
  float min_sound = 1.0f;  // editor
  float last_sword_played = 0.0f;
  float last_ground_sound = 0.0f;
  float last_explosive_sound = 0.0f;
  int scale_factor = 1;
  bool has_feet = true;
  engine::Ref<engine::Object> Hat_, Beard_, Mask_, Uper_Vest_, mid_Vest_, Lower_Vest_,
      Chest_Trouser_;
  std::array<engine::Ref<engine::Object>, 2> Up_Hand_, Lower_Hand_, Up_Leg_, Lower_Leg, LegBoot_,
      Boot_;
  bool Animate_WALK = false;  // editor
  float time_redo = 0.2f;
  float target_Hand_Angle = 20.0f;
  float target_LowerHand_Angle = 20.0f;
  float target_Leg_Angle = 40.0f;
  float target_LowerLeg_Angle = -10.0f;
  int factor_ = 1;
  float tmp_timer = 0.0f;
  engine::Vec2 Jump_Offset{0.0f, -1.0f};  // editor
  float jumpForce = 250.0f;
  float ray_MaxDist = 0.1f;
  float jump_susspession_gap = 0.5f;
  float jump_eligible_gap_Y = 0.5f;
  float last_jump_x = 0.0f;
  float last_jump_y = 0.0f;
  float Hide_Health_Bar_After = 3.0f;
  float tmp_healthbar_counter = 0.0f;
  bool hide_healthBar = false;
  float attack_reset_delay = 5.0f;
  float attack_timer = 0.0f;
  bool reset_hand = false;
  bool is_weapon_forward = true;
  engine::Ref<hand_weapon> weapon;  // editor
  float walk_push_force = 5.0f;     // editor
  int StartHealth = 10;             // editor
  int health = 0;
  engine::Ref<health_bar_controller> healthBar;  // editor

  // Set-up and access.
  /// Makes every segment physical; `that` becomes the body's livings controller.
  void Set_Up_Body(livings_controller* that);
  void set_living_for_level_mode();
  void set_Death_CallBack(std::function<void()> callBack) { death_CallBack = std::move(callBack); }
  [[nodiscard]] engine::Vec2 get_body_pos() const;
  [[nodiscard]] engine::Object* get_Chest_Joint() const;
  void Delete_Body();
  void Flip();

  // Damage and death.
  void Body_Lost_Balance();
  void apply_hit(bool deadly_part);
  void Heal_Player(int heal_amount);
  void Apply_A_Bomb(int bomb_type, engine::Vec2 bomb_Pos);

  // Effects.
  void Play_Sword_Sound(const engine::AudioClip& ss);
  void Play_BulletHit_Sound();
  void Play_Bullet_ShieldHit_Sound();
  void Play_Ground_Sound();
  void Play_ExplosiveTouch_Sound();
  void Do_Deception_Effect(engine::Object* Joint);
  void Do_Brake_Effect(engine::Object* Joint);
  void Wall_Hit(engine::Object* wall, engine::Vec2 contact_Point);
  void Wall_Blood(engine::Object* other, engine::Vec2 contact_point);
  /// Where a splat goes on a wall, by the wall's name; also sets `splat_angle`.
  engine::Vec3 get_Splat_Pos(engine::Object* other, engine::Vec3 particalPos);

  // Clothes.
  /// Puts on the clothing in container `clotheSprite` when its kind fits the touched part;
  /// true when worn (the pieces then hang on the segments, replacing what was worn there).
  bool wear_clothes(engine::Object* clotheSprite, int type, bool is_Shield, int body_Part);
  /// Hangs a piece on a segment's object, at its origin and unrotated.
  void apply_a_clothe(engine::Object* bodyPart, engine::Object* clotheSprite);
  void set_Up_Chest_clothe_objects(engine::Object* clotheSprite);
  void apply_clothes_On_Chest(bool is_Shield);
  void Apply_Clothes_on_Hand(engine::Object* clotheSprite, bool is_Shield, bool is_tshirt);
  void Apply_Trouser_onLeg(engine::Object* clotheSprite, bool is_Shield);
  void Apply_Boots_onFeet(engine::Object* clotheSprite, bool is_Shield);
  /// The worn pieces by slot, each as its object's name ("" when empty).
  void dump_clothes(engine::DumpFields& out) const;
  /// A clothing prop that was put on: its template's name and the segment it touched (its
  /// place among Body_Joints, the chest last). A saved scene dresses its bodies again from it.
  struct Worn_Clothe {
    std::string kind;
    int clothe_type = 0;
    int segment = 0;
  };
  /// Latest last; one entry per clothes kind, since a newer one covers what an older one wore.
  std::vector<Worn_Clothe> worn_Clothes;
  void record_Worn(const std::string& kind, int clothe_type, const engine::Object* segment);

  // Walk cycle with its arm drop, the walk push and taking over a weapon.
  void toggle_Walk();
  void stop_Walk_Anim();
  /// Pushes the chest forward (+1) or back (-1).
  void walk_push(int forward_sign);
  /// Takes over a weapon: it hangs from the front lower arm.
  void Use_Weapon(hand_weapon* that);
  [[nodiscard]] hand_weapon* Get_Weapon() const { return weapon.get(); }

  // Locomotion and combat.
  /// Jumps off the ground under the lower legs; never off a segment tagged "body", nor again
  /// close beside the last jump's start at another height.
  void Jump();
  /// Aims the front arm at `hand_Rot` degrees (0 down, 90 towards +x, -90 towards -x) and
  /// keeps it there for `attack_reset_delay`; crossing into or out of the back sector
  /// [-160, -30] turns the head and flips the weapon upright.
  void Change_hand_Rot(float hand_Rot);
  /// Mirrors the head.
  void change_facing();
  /// Fires the held weapon, if any.
  void Attack();
  /// Makes the held weapon an enemy's, firing along `direc` times its muzzle's x axis.
  void set_Enemy_Direction(int direc);
  /// Takes the pickup's weapon; a held one goes back to the pickup in exchange.
  void Change_Weopon(weopon_pickup* thatPi);
  /// Dump entries of the aim, facing and weapon.
  void dump_combat_fields(engine::DumpFields& out) const;

  void start() override;
  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;

 private:
  void Set_BodyParts();
  /// Balance of limb i, or nullptr when the limb or its balance is gone.
  [[nodiscard]] Balance* limb_balance(std::size_t i) const;
  void set_limb_target(std::size_t i, float target);
  /// Plays a clip once on the livings controller's sound source.
  void play(const engine::AudioClip& clip, float volume);
  void play_random(const std::vector<engine::AudioClip>& clips, float min_volume, float max_volume);
};
