/*
 * Reveals blood on a segment hit by hit and reports when it is drenched. Apply_Splat weighs
 * ready-made hidden splats and unmade spots together, shows the nearest and counts it in
 * active_count; fully_Blood shows the rest in one go. Both end in is_Full_Blood, after which
 * further calls change nothing.
 */
#include "bodies/Joint_Splat_Controller.h"

#include "engine/core/scene.h"
#include "engine/core/settings.h"

// Also called by Apply_Splat and fully_Blood, so a hit that comes before start() still switches
// the object on.
void Joint_Splat_Controller::init() {
  if (inited) return;
  object().set_active(true);
  inited = true;
}

void Joint_Splat_Controller::start() {
  init();
}

int Joint_Splat_Controller::splat_total() const {
  return static_cast<int>(splats.size() + spots.size());
}

engine::Object* Joint_Splat_Controller::make(Splat_Spot& spot, std::size_t index) {
  spot.made = true;
  // Spot names continue after the ready-made splats: with 3 splats, spot 2 becomes "splat_5".
  engine::Object& o =
      engine::create_object("splat_" + std::to_string(splats.size() + index), &object());
  o.set_local_position(spot.position);
  auto& sprite = o.add_component<engine::Sprite>();
  sprite.texture = spot.texture;
  sprite.size = spot.size;
  sprite.order = spot.order;
  // With blood off the segment still counts the hit (its drench and balance go on as
  // before); the splat is only not drawn.
  if (engine::settings().blood() == engine::BloodLevel::Off) o.set_active(false);
  return &o;
}

bool Joint_Splat_Controller::Apply_Splat(engine::Vec2 collision_Point) {
  init();
  if (is_Full_Blood) return true;
  engine::Object* nearest = nullptr;
  int nearest_spot = -1;
  float best = 0.0f;
  for (const auto& ref : splats) {
    engine::Object* s = ref.get();
    if (!s || s->active_self()) continue;
    float d = engine::distance(s->position(), collision_Point);
    // The first candidate is taken whatever its distance, since best starts at 0 without meaning.
    // On a tie the earlier one stays. A spot that wins below clears nearest, so at most one of the
    // two choices is set.
    if ((!nearest && nearest_spot < 0) || d < best) {
      nearest = s;
      best = d;
    }
  }
  for (std::size_t i = 0; i < spots.size(); ++i) {
    if (spots[i].made) continue;
    float d = engine::distance(object().transform_point(spots[i].position), collision_Point);
    if ((!nearest && nearest_spot < 0) || d < best) {
      nearest = nullptr;
      nearest_spot = static_cast<int>(i);
      best = d;
    }
  }
  if (nearest_spot >= 0) {
    make(spots[static_cast<std::size_t>(nearest_spot)], static_cast<std::size_t>(nearest_spot));
    ++active_count;
    // With 2 splats and 1 spot the total is 3: the first two hits return false and the third falls
    // through to drenched.
    if (active_count < splat_total()) return false;
  } else if (nearest) {
    ++active_count;
    if (engine::settings().blood() != engine::BloodLevel::Off) nearest->set_active(true);
    if (active_count < splat_total()) return false;
  }
  // Also reached when no hidden splat is left to choose, so a controller without splats or spots
  // is drenched by its first hit.
  is_Full_Blood = true;
  return true;
}

void Joint_Splat_Controller::fully_Blood() {
  init();
  if (is_Full_Blood) return;
  const bool shown = engine::settings().blood() != engine::BloodLevel::Off;
  for (const auto& ref : splats)
    if (engine::Object* s = ref.get(); s && !s->active_self() && shown) s->set_active(true);
  for (std::size_t i = 0; i < spots.size(); ++i)
    if (!spots[i].made) make(spots[i], i);
  is_Full_Blood = true;
}
