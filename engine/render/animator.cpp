/*
 * Plays one named state at a time: each update advances its clock by scaled or unscaled frame time
 * and passes the animate callback a progress from 0 to 1. A finished state stops, then reports
 * through on_end.
 */
#include <cmath>

#include "engine/core/stage.h"
#include "engine/render/sprite.h"
#include "engine/time/time.h"

namespace engine {

void Animator::add_state(State s) {
  for (State& st : states_)
    if (st.name == s.name) {
      st = std::move(s);
      return;
    }
  states_.push_back(std::move(s));
}

// An unknown name changes nothing; the current state plays on.
void Animator::play(const std::string& name) {
  for (const State& st : states_)
    if (st.name == name) {
      current_ = name;
      t_ = 0.0f;
      running_ = true;
      return;
    }
}

void Animator::restart() {
  if (current_.empty()) return;
  t_ = 0.0f;
  running_ = true;
}

void Animator::update() {
  if (!running_) return;
  const State* st = nullptr;
  for (const State& s : states_)
    if (s.name == current_) st = &s;
  if (!st) {
    running_ = false;
    return;
  }
  Time& tm = Stage::checked().time;
  t_ += unscaled_time ? tm.unscaled_delta_time() : tm.delta_time();
  float length = st->length;
  bool done = false;
  float progress;
  if (length <= 0.0f) {
    progress = 1.0f;
    done = !st->loop;
  } else if (st->loop) {
    // With length 0.5 a clock of 1.2 wraps to 0.2, a progress of 0.4.
    t_ = std::fmod(t_, length);
    progress = t_ / length;
  } else {
    progress = t_ >= length ? 1.0f : t_ / length;
    done = t_ >= length;
  }
  // Copies: the callbacks may play another state or replace themselves, which would free
  // the closure that is running.
  auto animate = st->animate;
  std::string name = current_;
  // Cleared before the callbacks, so a play() inside them stays in effect.
  if (done) running_ = false;
  if (animate) animate(object(), progress);
  if (done && on_end) {
    auto end = on_end;
    end(name);
  }
}

}  // namespace engine
