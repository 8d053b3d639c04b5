#include "level/hand_weapon.h"

#include <algorithm>
#include <cmath>

#include "bodies/Body_Controller.h"
#include "bodies/item.h"
#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "sandbox/cam_controll.h"

namespace {
// A reduced muzzle flash: this share of its sparks, as short-lived and as faint.
constexpr float kReducedFlash = 0.4f;
// How far the streak of a shot that meets nothing reaches.
constexpr float kMissLength = 40.0f;

// The ray along the muzzle's x axis turned by `turn_deg`; `end` is where it stops. It runs
// along the barrel from level with the grip, so a target the barrel already reaches into at
// point-blank range is met too: a ray passes through a collider it starts inside.
engine::RaycastHit cast(engine::Vec2 grip, const engine::Object& muzzle, int direction,
                        float turn_deg, engine::Vec2& end) {
  // Rotation only: the muzzle's scale plays no part in the direction.
  const float a = (muzzle.rotation() + turn_deg) * engine::kDeg2Rad;
  const float sign = static_cast<float>(direction);
  const engine::Vec2 d{std::cos(a) * sign, std::sin(a) * sign};
  const engine::Vec2 m = muzzle.position();
  const engine::Vec2 back = m - grip;
  const float depth = std::max(0.0f, back.x * d.x + back.y * d.y);
  const engine::RaycastHit hit = engine::physics().raycast(m - d * depth, d);
  end = hit ? hit.point : m + d * kMissLength;
  return hit;
}

}  // namespace

void hand_weapon::set_Fire_Direction(int setIt) {
  is_Enemy = true;
  direction = setIt;
}

void hand_weapon::Fire_Bullet() {
  if (engine::ParticleEmitter* flash = fire_effect.get())
    flash->play(engine::settings().flashes_reduced() ? kReducedFlash : 1.0f);
  show_tracer(0, fire_a_Raycast());
  // The pellets' fan is looks only: the shot hits with its main ray alone.
  const engine::Object* muzzle = fire_From.get();
  if (extra_rays > 0 && muzzle) {
    // Spread evenly over [-spread_angle, spread_angle], the main ray in the middle left out.
    const int n = extra_rays;
    for (int i = 0; i < n; ++i) {
      float k = n == 1 ? 1.0f : -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n - 1);
      float turn = spread_angle * k;
      if (turn == 0.0f) turn = spread_angle * 0.5f;
      engine::Vec2 end;
      cast(object().position(), *muzzle, direction, turn, end);
      show_tracer(static_cast<std::size_t>(i) + 1, end);
    }
  }
  cam_controll* cc = cam_controll::Instance();
  if (engine::AudioSource* music = cc ? cc->music() : nullptr; music && gunShot_sound)
    music->play_one_shot(gunShot_sound, engine::random().range(0.4f, 0.6f));
}

engine::Vec2 hand_weapon::fire_a_Raycast() {
  const engine::Object* muzzle = fire_From.get();
  if (!muzzle) {
    engine::log_error("hand_weapon: no muzzle (fire_From) on ", object().name);
    return object().position();
  }
  engine::Vec2 end;
  const engine::RaycastHit hit = cast(object().position(), *muzzle, direction, 0.0f, end);
  if (!hit) return end;
  engine::Object* target = hit.rigidbody ? &hit.rigidbody->object() : hit.object;
  if (!target) return end;
  engine::log_info(target->name);
  // Whatever else the ray meets first shields what lies behind it.
  if (target->tag != target_tag()) return end;
  item* segment = target->get_component<item>();
  if (!segment || segment->check_if_belong_to_controller(avoidBody.get())) return end;
  segment->Attack_Hit(pushForce, hit.point);
  return end;
}

void hand_weapon::show_tracer(std::size_t ray, engine::Vec2 to) {
  engine::Line* line = ray < tracers.size() ? tracers[ray].get() : nullptr;
  engine::Object* muzzle = fire_From.get();
  if (!line || !muzzle) return;
  line->start = muzzle->position();
  line->end = to;
  line->set_enabled(true);
  tracers_until_ = engine::time().time() + tracer_time;
}

void hand_weapon::update() {
  if (tracers.empty() || !(engine::time().time() > tracers_until_)) return;
  for (const auto& ref : tracers)
    if (engine::Line* line = ref.get(); line && line->enabled()) line->set_enabled(false);
}

void hand_weapon::dump_fields(engine::DumpFields& out) const {
  out.field("is_Enemy", is_Enemy);
  out.field("direction", direction);
  out.field("pushForce", pushForce);
}
