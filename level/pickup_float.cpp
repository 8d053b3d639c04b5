/*
 * Works out the picture's height and turn from game time alone, so no state builds up between
 * frames.
 */
#include "level/pickup_float.h"

#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

void pickup_float::update() {
  engine::Object* p = picture.get();
  if (!p) return;
  constexpr float kTau = 6.2831853f;
  const float t = engine::time().time();
  p->set_local_position({0.0f, lift + height * std::sin(kTau * t / period)});
  // The turn takes one and a half periods, 2.4 seconds for a period of 1.6; a negative cosine
  // mirrors the picture, which reads as its back.
  if (spin) p->set_local_scale({std::cos(kTau * t / (period * 1.5f)), 1.0f});
}
