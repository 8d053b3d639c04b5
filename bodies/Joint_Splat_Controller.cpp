#include "bodies/Joint_Splat_Controller.h"

void Joint_Splat_Controller::init() {
  if (inited) return;
  object().set_active(true);
  inited = true;
}

void Joint_Splat_Controller::start() {
  init();
}

bool Joint_Splat_Controller::Apply_Splat(engine::Vec2 collision_Point) {
  init();
  if (is_Full_Blood) return true;
  engine::Object* nearest = nullptr;
  float best = 0.0f;
  for (const auto& ref : splats) {
    engine::Object* s = ref.get();
    if (!s || s->active_self()) continue;
    float d = engine::distance(s->position(), collision_Point);
    if (!nearest || d < best) {
      nearest = s;
      best = d;
    }
  }
  if (nearest) {
    ++active_count;
    nearest->set_active(true);
    if (active_count < static_cast<int>(splats.size())) return false;
  }
  is_Full_Blood = true;
  return true;
}

void Joint_Splat_Controller::fully_Blood() {
  init();
  if (is_Full_Blood) return;
  for (const auto& ref : splats)
    if (engine::Object* s = ref.get(); s && !s->active_self()) s->set_active(true);
  is_Full_Blood = true;
}
