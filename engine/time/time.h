#pragma once
// Game time, frame and physics-step durations, time scale, real time.

namespace engine {

/// Game and real clocks of one runtime, and the fixed-step accumulator the loop drives.
class Time {
 public:
  /// Game seconds since start; stops while the time scale is 0. Inside a physics step it is
  /// the game time of that step (never later than the frame's time).
  [[nodiscard]] float time() const { return static_cast<float>(in_step_ ? step_time_ : time_); }
  /// Scaled duration of this frame, or of the physics step while inside one.
  [[nodiscard]] float delta_time() const { return in_step_ ? fixed_delta_time_ : delta_; }
  /// Game-time length of one physics step (0.02 s).
  [[nodiscard]] float fixed_delta_time() const { return fixed_delta_time_; }
  /// Real seconds since start, unaffected by the time scale.
  [[nodiscard]] float real_time() const { return static_cast<float>(real_time_); }
  /// Real seconds of this frame, unaffected by the time scale.
  [[nodiscard]] float unscaled_delta_time() const { return unscaled_delta_; }
  /// Factor game time runs at: 1 normal, 0 stopped.
  [[nodiscard]] float time_scale() const { return time_scale_; }
  /// 0 stops physics steps and game time; 0.3 slows them. Negative values read as 0.
  void set_time_scale(float s) { time_scale_ = s < 0.0f ? 0.0f : s; }
  /// Frames begun since start.
  [[nodiscard]] long frame_count() const { return frame_count_; }
  /// True while the loop runs a physics step.
  [[nodiscard]] bool in_physics_step() const { return in_step_; }

  // Driven by the loop.
  void begin_frame(float dt, float real_dt);
  /// True while another physics step fits into the accumulated scaled time.
  bool next_step();
  /// Ends the step next_step() began.
  void end_step() { in_step_ = false; }
  /// Sets the step length in game seconds; 0 or less is ignored.
  void set_fixed_delta_time(float dt) { fixed_delta_time_ = dt > 0.0f ? dt : fixed_delta_time_; }
  /// Steps run at most this many times per frame; a longer frame drops the rest of its time.
  int max_steps_per_frame = 8;

 private:
  double time_ = 0.0;
  float delta_ = 0.0f;
  float unscaled_delta_ = 0.0f;
  float fixed_delta_time_ = 0.02f;
  double real_time_ = 0.0;
  float time_scale_ = 1.0f;
  double accumulator_ = 0.0;
  int steps_this_frame_ = 0;
  double step_time_ = 0.0;  // game time at the last physics step
  long frame_count_ = 0;
  bool in_step_ = false;
};

}  // namespace engine
