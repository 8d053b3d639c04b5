/*
 * Moves and fires one enemy from fixed_update, steered by flags set outside the step: Tigger_ and
 * Tigger_Exit switch attacking_player, and the death callback registered in Set_Enemy sets dead_.
 * Once the player is noticed, distance decides between walking and standing and, separately,
 * whether to aim and fire.
 */
#include "level/enemy_behaviour.h"

#include <cmath>

#include "bodies/Body_Controller.h"
#include "engine/core/dump_fields.h"
#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "level/level_player.h"

void enemy_behaviour::Set_Enemy(livings_controller* liv) {
  Body_Controller* b = body.get();
  if (!b) return;
  b->Set_Up_Body(liv);
  b->set_living_for_level_mode();
  // The callback holds a Ref, not a bare pointer, so a death reported after this component is gone
  // does nothing.
  engine::Ref<enemy_behaviour> self(this);
  b->set_Death_CallBack([self] {
    if (enemy_behaviour* e = self.get()) e->enemy_dead();
  });
}

void enemy_behaviour::Tigger_(engine::Collider& other) {
  if (other.object().tag == "body") attacking_player = true;
}

void enemy_behaviour::Tigger_Exit(engine::Collider& /*other*/) {
  attacking_player = false;
}

float enemy_behaviour::hand_angle(engine::Vec2 P_pos, engine::Vec2 that_Pos) const {
  // Both differences are negated, which turns the direction by half a circle: a player straight to
  // the left gives 0, less the default plusAngle 90, so -90.
  return std::atan2(-(P_pos.y - that_Pos.y), -(P_pos.x - that_Pos.x)) * 57.29578f - plusAngle;
}

void enemy_behaviour::apply_hand_rotation(engine::Vec2 P_pos, engine::Vec2 that_Pos) {
  angle = hand_angle(P_pos, that_Pos);
  if (Body_Controller* b = body.get()) b->Change_hand_Rot(angle);
}

void enemy_behaviour::on_enable() {
  if (aimed_once_) return;
  aimed_once_ = true;
  if (Body_Controller* b = body.get()) b->set_Enemy_Direction(-1);
}

void enemy_behaviour::fixed_update() {
  if (dead_) return;
  Body_Controller* b = body.get();
  Body_Controller* player = level_player();
  if (!b || !player || player->is_dead) return;
  if (!attacking_player) {
    // The call is a toggle, so the flag is checked first; otherwise the walk would flip at every
    // step.
    if (b->Animate_WALK) b->toggle_Walk();
    return;
  }
  const engine::Vec2 P = player->get_body_pos();
  const engine::Vec2 E = b->get_body_pos();
  const float d = std::hypot(P.x - E.x, P.y - E.y);
  engine::Time& clock = engine::time();
  if (d >= min_dist_player) {
    if (!b->Animate_WALK) b->toggle_Walk();
    direction = b->get_body_pos().x > P.x ? -1 : 1;
    b->walk_push(direction);
    // Along the carrier's own x axis, turned by its rotation only.
    engine::Object& carrier = object();
    const float r = carrier.rotation() * engine::kDeg2Rad;
    const float step = speed * static_cast<float>(direction) * clock.fixed_delta_time();
    carrier.set_position(carrier.position() + engine::Vec2{std::cos(r), std::sin(r)} * step);
  } else if (b->Animate_WALK) {
    b->toggle_Walk();
  }
  // The two ranges overlap: with the defaults 1 and 2, an enemy at distance 1.5 both walks and
  // fires, at 0.8 it stands and fires, at 3 it just walks.
  if (d > min_attack_dist) return;
  const float now = clock.time();
  if (now > tmp_aim_counter) {
    apply_hand_rotation(P, b->get_body_pos());
    tmp_aim_counter = now + aim_at_player_delay;
  }
  if (now > tmp_attack_timer) {
    b->Attack();
    tmp_attack_timer = now + attack_delay;
  }
}

void enemy_behaviour::dump_fields(engine::DumpFields& out) const {
  out.field("attacking_player", attacking_player);
  out.field("dead_", dead_);
  out.field("direction", direction);
  out.field("angle", angle);
  out.field("tmp_attack_timer", tmp_attack_timer);
}
