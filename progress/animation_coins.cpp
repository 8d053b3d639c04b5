/*
 * Moves one coin picture at a steady speed, advanced on physics steps. Set_Animation puts it at
 * the start, clears the counter and activates the object; fixed_update then interpolates until the
 * time is up and deactivates it. Calling Set_Animation during a flight drops that flight and
 * begins the new one.
 */
#include "progress/animation_coins.h"

#include <algorithm>

#include "engine/core/dump_fields.h"
#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

void animation_coins::place(engine::Vec2 screen) {
  if (auto* rect = get_component<engine::ui::Rect>()) rect->set_screen_position(screen);
  object().z = 0.0f;
}

void animation_coins::Set_Animation(engine::Vec2 start, engine::Vec2 end, float time) {
  Animation_time = time;
  place(start);
  endPos = end;
  startPos = start;
  lerp_counter = 0.0f;
  mouve = true;
  object().set_active(true);
}

void animation_coins::fixed_update() {
  if (!mouve) return;
  lerp_counter += engine::time().fixed_delta_time();
  // A zero flight time lands at once.
  const float t =
      Animation_time > 0.0f ? std::clamp(lerp_counter / Animation_time, 0.0f, 1.0f) : 1.0f;
  // With a flight of 0.8 seconds and 0.2 elapsed, t is 0.25 and the coin is a quarter of the way
  // along.
  place(startPos + (endPos - startPos) * t);
  // Checked after placing, so the coin reaches the end point exactly before it hides.
  if (lerp_counter >= Animation_time) {
    mouve = false;
    object().set_active(false);
  }
}

void animation_coins::dump_fields(engine::DumpFields& out) const {
  out.field("mouve", mouve);
  out.field("Animation_time", Animation_time);
  out.field("lerp_counter", lerp_counter);
}
