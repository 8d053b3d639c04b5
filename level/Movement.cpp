/*
 * Turns the horizontal axis and Space into forces on two leg bodies and picks the matching
 * animation. Each frame, update first finishes the steps that are due, then reads the input and
 * may start another. start_step pushes one leg at once and queues the other in steps_, so a held
 * axis keeps adding pending steps.
 */
#include "level/Movement.h"

#include <algorithm>

#include "engine/core/dump_fields.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

// A leg left unset keeps its body reference empty, and push then skips it.
void Movement::on_enable() {
  if (enabled_once_) return;
  enabled_once_ = true;
  if (engine::Object* l = leftLeg.get()) leftLegRB = l->get_component<engine::Rigidbody>();
  if (engine::Object* r = rightLeg.get()) rightLegRB = r->get_component<engine::Rigidbody>();
  anim = get_component<engine::Animator>();
}

namespace {
void push(const engine::Ref<engine::Rigidbody>& leg, engine::Vec2 f) {
  if (engine::Rigidbody* rb = leg.get()) rb->add_force(f);
}
}  // namespace

// With speed 2 and a frame of 0.02 s the push is 2 * 1000 * 0.02 = 40, negated for a left step.
void Movement::start_step(float sign) {
  // First leg now, the other one legWait later (finished in update).
  const float f = speed * 1000.0f * engine::time().delta_time() * sign;
  push(sign > 0.0f ? leftLegRB : rightLegRB, {f, 0.0f});
  steps_.push_back({engine::time().time() + legWait, sign});
}

void Movement::update() {
  const engine::Input& in = engine::input();
  const float now = engine::time().time();
  // Steps whose wait is over push their second leg with this frame's duration.
  const float f = speed * 1000.0f * engine::time().delta_time();
  // The predicate pushes as well as tests; erase_if calls it once per step, so a step's second
  // push and its removal go together.
  std::erase_if(steps_, [&](const Step& s) {
    if (now < s.due) return false;
    push(s.sign > 0.0f ? rightLegRB : leftLegRB, {f * s.sign, 0.0f});
    return true;
  });

  engine::Animator* a = anim.get();
  auto play = [a](const char* state) {
    if (a && a->current() != state) a->play(state);
  };
  if (in.axis_horizontal_raw() == 0.0f) {
    play("idle");
  } else if (in.axis_horizontal() > 0.0f) {
    play("WalkLeft");
    start_step(1.0f);
  } else {
    play("WalkRight");
    start_step(-1.0f);
  }
  // Unlike the walking force, this one is not scaled by frame time: jumpHeight 2 gives each leg
  // 2000.
  if (in.key_down("Space")) {
    push(leftLegRB, {0.0f, jumpHeight * 1000.0f});
    push(rightLegRB, {0.0f, jumpHeight * 1000.0f});
  }
}

void Movement::dump_fields(engine::DumpFields& out) const {
  out.field("speed", speed);
  out.field("jumpHeight", jumpHeight);
  out.field("legWait", legWait);
  out.field("pending_steps", steps_.size());
  const engine::Animator* a = anim.get();
  out.field("anim", a ? a->current() : std::string());
}
