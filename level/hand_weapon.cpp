#include "level/hand_weapon.h"

#include <cmath>

#include "bodies/Body_Controller.h"
#include "bodies/item.h"
#include "engine/app/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "sandbox/cam_controll.h"

void hand_weapon::set_Fire_Direction(int setIt) {
  is_Enemy = true;
  direction = setIt;
}

void hand_weapon::Fire_Bullet() {
  if (engine::ParticleEmitter* flash = fire_effect.get()) flash->play();
  fire_a_Raycast();
  if (extra_rays > 0) {
    // Spread evenly over [-spread_angle, spread_angle], the main ray in the middle left out.
    const int n = extra_rays;
    for (int i = 0; i < n; ++i) {
      float k = n == 1 ? 1.0f : -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n - 1);
      float turn = spread_angle * k;
      if (turn == 0.0f) turn = spread_angle * 0.5f;
      fire_a_Raycast(turn);
    }
  }
  cam_controll* cc = cam_controll::Instance();
  if (engine::AudioSource* music = cc ? cc->music() : nullptr; music && gunShot_sound)
    music->play_one_shot(gunShot_sound, engine::random().range(0.4f, 0.6f));
}

void hand_weapon::fire_a_Raycast(float turn_deg) {
  engine::Object* muzzle = fire_From.get();
  if (!muzzle) {
    engine::log_error("hand_weapon: no muzzle (fire_From) on ", object().name);
    return;
  }
  // Rotation only: the muzzle's scale plays no part in the direction.
  const float a = (muzzle->rotation() + turn_deg) * engine::kDeg2Rad;
  const float sign = static_cast<float>(direction);
  const engine::Vec2 d{std::cos(a) * sign, std::sin(a) * sign};
  const engine::RaycastHit hit = engine::physics().raycast(muzzle->position(), d);
  if (!hit) return;
  engine::Object* target = hit.rigidbody ? &hit.rigidbody->object() : hit.object;
  if (!target) return;
  engine::log_info(target->name);
  // Whatever else the ray meets first shields what lies behind it.
  if (target->tag != target_tag()) return;
  item* segment = target->get_component<item>();
  if (!segment || segment->check_if_belong_to_controller(avoidBody.get())) return;
  segment->Attack_Hit(pushForce, hit.point);
}

void hand_weapon::dump_fields(engine::DumpFields& out) const {
  out.field("is_Enemy", is_Enemy);
  out.field("direction", direction);
  out.field("pushForce", pushForce);
}
