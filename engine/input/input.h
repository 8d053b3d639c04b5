#pragma once
// Per-frame input state: touches, pointer, keys, horizontal axis, scroll wheel.
// Screen positions are pixels with the origin at the top left, y down.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Where a touch is in its life this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen as this frame sees it.
struct Touch {
  /// The platform's id, the same for the touch's whole life.
  int id = 0;
  /// Screen pixels.
  Vec2 position;
  /// Movement since the last frame.
  Vec2 delta;
  TouchPhase phase = TouchPhase::Began;
};

/// Input state of one frame, fed by the host's events (or a replay) and read by the game.
class Input {
 public:
  // Touches. On desktop the primary mouse button held counts as one touch when no real
  // touch is present (mouse_as_touch).
  [[nodiscard]] int touch_count() const { return static_cast<int>(touches_.size()); }
  /// Touch by index; a default touch when out of range.
  [[nodiscard]] Touch touch(int index) const;
  /// The held primary mouse button counts as a touch when no real touch is present.
  bool mouse_as_touch = true;
  /// The player's pointer is a finger (a phone or a tablet; set too by the first real touch):
  /// no keyboard hints, and a control's label shows while a finger holds it, not after a tap.
  bool touch_screen = false;

  // Pointer (mouse, or the first touch).
  [[nodiscard]] Vec2 pointer_position() const { return pointer_; }
  [[nodiscard]] bool pointer_down() const { return down_; }  // pressed this frame
  [[nodiscard]] bool pointer_held() const { return held_; }  // is down
  [[nodiscard]] bool pointer_up() const { return up_; }      // released this frame

  // Keys by SDL name ("Space", "Return", "Left", "A", ...).
  [[nodiscard]] bool key(const std::string& name) const;
  /// True in the frame the key went down.
  [[nodiscard]] bool key_down(const std::string& name) const;
  /// True in the frame the key went up.
  [[nodiscard]] bool key_up(const std::string& name) const;

  /// Horizontal axis from Left/Right and A/D: raw is -1, 0 or 1; smoothed moves towards raw
  /// at `axis_sensitivity` per second and snaps to 0 on reversal.
  [[nodiscard]] float axis_horizontal_raw() const { return axis_raw_; }
  /// Smoothed horizontal axis, -1 to 1.
  [[nodiscard]] float axis_horizontal() const { return axis_; }
  /// Units per second the smoothed axis moves towards the raw one.
  float axis_sensitivity = 3.0f;

  /// Wheel movement this frame (positive: forward).
  [[nodiscard]] float scroll_wheel() const { return wheel_; }
  /// A control used this frame's wheel: the scene no longer sees it.
  void take_scroll_wheel() { wheel_ = 0.0f; }

  // Event feed from the platform or a script, between frames.
  void feed_pointer_move(Vec2 screen);
  /// Primary button pressed or released at the current pointer position.
  void feed_pointer_button(bool down);
  /// A touch began, moved or ended at a screen point; Began also sets touch_screen.
  void feed_touch(int id, TouchPhase phase, Vec2 screen);
  /// A key by SDL name went down or up.
  void feed_key(const std::string& name, bool down);
  /// Wheel notches moved (positive: forward).
  void feed_wheel(float dy);
  /// Turns the events fed since the last call into this frame's state.
  void begin_frame(float unscaled_dt);

 private:
  struct RawTouch {
    int id;
    Vec2 pos;
    Vec2 prev;
    bool ended = false;
    bool began = true;
  };
  std::vector<Touch> touches_;
  std::vector<RawTouch> raw_touches_;
  std::unordered_map<int, std::size_t> live_touch_;  // id -> index of a touch not ended
  Vec2 pointer_, pending_pointer_, prev_pointer_;
  bool down_ = false, held_ = false, up_ = false;
  bool pending_held_ = false, pending_press_ = false, pending_release_ = false;
  std::unordered_set<std::string> keys_, keys_down_, keys_up_, pending_down_, pending_up_;
  float axis_raw_ = 0.0f, axis_ = 0.0f;
  float wheel_ = 0.0f, pending_wheel_ = 0.0f;
};

}  // namespace engine
