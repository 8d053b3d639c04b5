#include "engine/time/time.h"

namespace engine {

namespace {
// Float frame times rarely add up to the step exactly; this keeps 0.02 s frames at one step.
constexpr double kStepSlack = 1e-6;
}  // namespace

void Time::begin_frame(float dt, float real_dt) {
  unscaled_delta_ = dt;
  delta_ = dt * time_scale_;
  time_ += delta_;
  real_time_ += real_dt;
  accumulator_ += delta_;
  steps_this_frame_ = 0;
  ++frame_count_;
}

bool Time::next_step() {
  if (fixed_delta_time_ <= 0.0f || accumulator_ + kStepSlack < fixed_delta_time_) return false;
  if (steps_this_frame_ >= max_steps_per_frame) {
    // A frame far too long (a stall): drop the time rather than spiral.
    accumulator_ = 0.0;
    return false;
  }
  accumulator_ -= fixed_delta_time_;
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  ++steps_this_frame_;
  step_time_ = time_ - accumulator_;
  in_step_ = true;
  return true;
}

}  // namespace engine
