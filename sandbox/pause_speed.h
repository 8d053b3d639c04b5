#pragma once
// Game speed around a page that pauses play (the sandbox's and the level's pause pages):
// opening stops time, closing brings back the speed the game had before.

class pause_speed {
 public:
  /// Remembers the current time scale and stops time. Opening twice keeps the first speed.
  void open();
  /// Brings back the speed from before open(); does nothing when not open.
  void close();
  /// Forgets the page without touching the time scale (leaving the scene sets its own).
  void drop() { open_ = false; }
  [[nodiscard]] bool is_open() const { return open_; }
  [[nodiscard]] float speed_before() const { return before_; }

 private:
  float before_ = 1.0f;
  bool open_ = false;
};
