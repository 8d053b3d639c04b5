#pragma once
// A body's health bar in level mode; its moving part eases to the new health value.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class health_bar_controller : public engine::Component {
 public:
  float Full_X = 0.0f;                     // editor
  float Empty_X = 0.0f;                    // editor
  float GaPmove_Time = 0.5f;               // editor
  engine::Ref<engine::Object> MouvingGap;  // editor
  float full_Gap_Distance = 0.0f;
  int Full_Health = 0;
  float Gap_Y = 0.0f;
  bool ease_Gap = false;
  float t = 0.0f;
  float startValue = 0.0f;
  float endValue = 10.0f;
  float valueToLerp = 0.0f;

  void Set_blood_Gap(int fullHealth);
  void Apply_Hit_Effect(int lost_a_Health_of);
  void Apply_Heal_Effect(int add_a_Health_of);

  void fixed_update() override;
};
