/*
 * Slides the bar's moving part between Empty_X and Full_X as health changes. Set_blood_Gap must
 * come first, as it supplies the distance and full health that turn points into movement; each hit
 * or heal then sets a start and an end, and fixed_update eases between them.
 */
#include "bodies/health_bar_controller.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

void health_bar_controller::Set_blood_Gap(int fullHealth) {
  Full_Health = fullHealth;
  if (engine::Object* gap = MouvingGap.get()) Gap_Y = gap->local_position().y;
  full_Gap_Distance = Full_X - Empty_X;
}

void health_bar_controller::Apply_Hit_Effect(int lost_a_Health_of) {
  if (!object().active_self()) object().set_active(true);
  engine::Object* gap = MouvingGap.get();
  startValue = gap ? gap->local_position().x : startValue;
  // A bar never given its full health moves by nothing rather than by a division by zero.
  float fraction = Full_Health != 0 ? static_cast<float>(lost_a_Health_of) / Full_Health : 0.0f;
  // With Full_X 2, Empty_X -2 and full health 10, losing 3 moves the part left by 4 * 0.3 = 1.2.
  endValue = startValue - full_Gap_Distance * fraction;
  t = 0.0f;
  ease_Gap = true;
}

void health_bar_controller::Apply_Heal_Effect(int add_a_Health_of) {
  engine::Object* gap = MouvingGap.get();
  startValue = gap ? gap->local_position().x : startValue;
  if (!object().active_self()) object().set_active(true);
  // Healing by full health or more goes straight to Full_X, as does a bar whose full health is
  // zero.
  if (add_a_Health_of < Full_Health && Full_Health != 0)
    endValue = startValue + full_Gap_Distance * static_cast<float>(add_a_Health_of) / Full_Health;
  else
    endValue = Full_X;
  t = 0.0f;
  ease_Gap = true;
}

void health_bar_controller::fixed_update() {
  if (!ease_Gap) return;
  float k = GaPmove_Time > 0.0f ? std::clamp(t / GaPmove_Time, 0.0f, 1.0f) : 1.0f;
  valueToLerp = startValue + (endValue - startValue) * k;
  t += engine::time().fixed_delta_time();
  engine::Object* gap = MouvingGap.get();
  if (t < GaPmove_Time) {
    if (gap) gap->set_local_position({valueToLerp, Gap_Y});
  } else {
    // The last step sets endValue itself, so the part does not stop just short of it.
    if (gap) gap->set_local_position({endValue, Gap_Y});
    ease_Gap = false;
  }
}
