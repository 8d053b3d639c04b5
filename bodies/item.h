#pragma once
// Base of every object the player can touch: ragdoll segments and props.
#include <array>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

class sword_part;
class props_controller;
class Body_Controller;

class item : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> rb;
  bool is_Freezed = false;
  bool is_DisableColl = false;
  bool is_Activated = false;
  bool is_Auto = false;
  engine::Vec2 newPos;
  engine::Vec2 current_Pos;
  engine::Vec2 Prev_Pos;
  bool dragin = false;
  float force_Multiplier = 100.0f;
  engine::Vec2 drag_offset;
  bool can_drag = false;
  bool can_be_moved = true;

  [[nodiscard]] bool get_Freezed_State() const { return is_Freezed; }
  [[nodiscard]] bool get_Disabled_State() const { return is_DisableColl; }
  [[nodiscard]] bool get_Activate_State() const { return is_Activated; }
  [[nodiscard]] bool get_Auto_State() const { return is_Auto; }
  void set_rb(engine::Ref<engine::Rigidbody> rib) { rb = rib; }

  // Operations weapons, blasts, clothing and the menus apply to any item. The order is the
  // order of the table of operations; kinds override what they support.
  virtual void sword_call(const engine::AudioClip& sound, engine::Vec2 nearest_Pos,
                          sword_part* contr);
  virtual void sword_attack(const engine::AudioClip& sound, engine::Vec2 nearest_Pos);
  virtual void bullet_call(float pushForce, engine::Vec2 bulletPosition);
  virtual void Attack_Hit(float pushForce, engine::Vec2 bulletPosition);
  virtual bool check_if_belong_to_controller(Body_Controller* that);
  virtual void set_Prop(props_controller* cont);
  /// Returns true when the clothing was put on.
  virtual bool Apply_Clothes(engine::Object* clotheSprite, int type, bool is_Shield);
  virtual void item_Delete();
  virtual void item_Freeze();
  virtual void item_Bombed();
  virtual void item_DisableColl();
  virtual void item_Activate();
  virtual void item_Auto();
  virtual void item_walk();

  /// The throw: an impulse growing with the square of the last drag step.
  void Apply_dragForce();
  /// Seconds of drag the throw measures its step over, whatever the frame rate.
  static constexpr float kThrowWindow = 1.0f / 60.0f;
  /// Where the drag was kThrowWindow of real time before its newest position (the oldest
  /// point kept, stretched to the window, when the drag is shorter).
  [[nodiscard]] engine::Vec2 drag_position_back() const;

  // Pointer pressed on, dragged from (every held frame) and released after a press on the
  // item's collider.
  void on_pointer_down() override;
  void on_pointer_drag() override;
  void on_pointer_up() override;
  /// The four menu flags.
  void dump_fields(engine::DumpFields& out) const override;

 private:
  // The latest drag positions, each with the real time since the one before.
  struct DragSample {
    engine::Vec2 pos;
    float dt = 0.0f;
  };
  std::array<DragSample, 16> trail_{};
  int trail_size_ = 0;
  int trail_head_ = 0;  // slot of the newest sample
  void trail_push(engine::Vec2 pos, float dt);
};
