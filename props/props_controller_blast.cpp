// The blast half of the props controller: the blast effect on the nearest wall and the
// push of every prop in reach.
#include <string_view>

#include "bodies/item.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"

namespace {

// Surfaces of the second and third maps whose places are fixed.
constexpr float kSelfRightX = 61.38f;
constexpr float kHoleGroundY = -22.54f;
constexpr float kHoleRightX = 39.39f;
constexpr float kHoleLeftX = 5.89f;

}  // namespace

// The wall's name selects the surface: floors and ceilings keep the bomb's x and replace y, side
// walls keep y and replace x. A bomb at (3, 7) near "Hole_ground" gives (3, -22.54) with angle 0.
engine::Vec2 props_controller::get_BombEffect_Pos(engine::Object* other, engine::Vec2 bombPos) {
  if (!other) return bombPos;
  const std::string_view name = other->name;
  if (name == "ground") {
    bombEffect_angle = 0.0f;
    return {bombPos.x, bombEffect_ground_Y};
  }
  if (name == "left") {
    bombEffect_angle = -90.0f;
    return {bombEffect_Left_X, bombPos.y};
  }
  if (name == "right") {
    bombEffect_angle = 90.0f;
    return {bombEffect_Right_X, bombPos.y};
  }
  if (name == "up") {
    bombEffect_angle = 180.0f;
    return {bombPos.x, bombEffect_Top_Y};
  }
  // From this name on the places come from the constants above, not from the editor fields.
  if (name == "self_right") {
    bombEffect_angle = 90.0f;
    return {kSelfRightX, bombPos.y};
  }
  if (name == "Hole_ground") {
    bombEffect_angle = 0.0f;
    return {bombPos.x, kHoleGroundY};
  }
  if (name == "Hole_Right") {
    bombEffect_angle = 90.0f;
    return {kHoleRightX, bombPos.y};
  }
  if (name == "Hole_Left") {
    bombEffect_angle = -90.0f;
    return {kHoleLeftX, bombPos.y};
  }
  // An unknown name puts the effect at the bomb itself and, as with a null wall, leaves
  // bombEffect_angle unchanged.
  return bombPos;
}

void props_controller::do_Bomb_Effect(int bomb_Type, float Kill_Raduis, engine::Vec2 pos,
                                      item* bomb_item) {
  // Without a livings controller there is neither a parent for the effect nor a wall; that is
  // logged and the effect is skipped, but the pushes below still run.
  livings_controller* lc = livings.get();
  engine::Object* splats = lc ? lc->Splat_Parents.get() : nullptr;
  if (!splats) engine::log_error("do_Bomb_Effect: no Splat_Parents for the blast effect");

  if (bomb_Type == -1) {
    if (!AtomicBomb_Effect)
      engine::log_error("do_Bomb_Effect: no AtomicBomb_Effect template");
    else if (splats)
      engine::spawn(*AtomicBomb_Effect, splats);
  } else {
    engine::Object* wall = lc ? lc->get_Nearest_Wall(pos) : nullptr;
    if (!wall) engine::log_error("do_Bomb_Effect: no wall for the blast effect");
    // Must run before the spawn below, which reads the bombEffect_angle set by this call.
    const engine::Vec2 q = get_BombEffect_Pos(wall, pos);
    if (!BombEffect)
      engine::log_error("do_Bomb_Effect: no BombEffect template");
    else if (splats)
      engine::spawn(*BombEffect, q, bombEffect_angle, splats);
  }

  // A snapshot: pieces that a breaking prop releases during the walk wait for the next blast.
  const std::vector<engine::Ref<item>> snapshot = props;
  const float reach_sq = Kill_Raduis * Kill_Raduis;
  for (const engine::Ref<item>& ref : snapshot) {
    item* it = ref.get();
    if (!it || it == bomb_item || it->object().is_destroying()) continue;
    // The atomic type skips the distance test and so reaches every other live prop in the
    // snapshot.
    if (bomb_Type != -1) {
      const engine::Vec2 d = it->object().position() - pos;
      // The edge counts as in reach: radius 5 and an offset of (3, 4) compare 25 with 25 and the
      // prop is hit.
      if (!(d.x * d.x + d.y * d.y <= reach_sq)) continue;
    }
    // The push comes before item_Bombed, so it is applied before the prop reacts to the blast; a
    // prop without a body skips only the push.
    Apply_Bomb_Push(it->rb.get(), pos, bomb_Type);
    it->item_Bombed();
  }
}
