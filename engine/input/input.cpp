/*
 * Turns raw input events into one steady state per frame. The feed methods write pending fields
 * and raw touches, which the getters don't read, and begin_frame moves them into the published
 * state and clears them for the next round. Keys are settled before the axis reads them, and real
 * touches before the pointer, because a finger overrides the mouse.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

Touch Input::touch(int index) const {
  // The default touch has id 0 and phase Began, so the result alone does not tell a bad index from
  // a fresh touch.
  if (index < 0 || index >= touch_count()) return {};
  return touches_[static_cast<std::size_t>(index)];
}

bool Input::key(const std::string& name) const {
  return keys_.count(name) > 0;
}
bool Input::key_down(const std::string& name) const {
  return keys_down_.count(name) > 0;
}
bool Input::key_up(const std::string& name) const {
  return keys_up_.count(name) > 0;
}

void Input::feed_pointer_move(Vec2 screen) {
  pending_pointer_ = screen;
}

void Input::feed_pointer_button(bool down) {
  if (down) {
    // A repeated down while the button is held makes no second press. A click that starts and ends
    // between two frames leaves both edges set and held false.
    if (!pending_held_) pending_press_ = true;
    pending_held_ = true;
  } else {
    if (pending_held_) pending_release_ = true;
    pending_held_ = false;
  }
}

void Input::feed_touch(int id, TouchPhase phase, Vec2 screen) {
  // Touches still down, by id: many fingers cost no search.
  auto found = live_touch_.find(id);
  // Points into raw_touches_, so it must not be used after the push_back below; that branch runs
  // with it null.
  RawTouch* t = found == live_touch_.end() ? nullptr : &raw_touches_[found->second];
  switch (phase) {
    case TouchPhase::Began:
      touch_screen = true;
      if (!t) {
        live_touch_.emplace(id, raw_touches_.size());
        raw_touches_.push_back({id, screen, screen, false, true});
      } else {
        t->pos = screen;
      }
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (t) t->pos = screen;
      break;
    case TouchPhase::Ended:
      if (t) {
        t->pos = screen;
        t->ended = true;
        // Frees the id at once, while the raw entry waits to be reported. A new finger reusing the
        // id gets its own entry.
        live_touch_.erase(found);
      }
      break;
  }
}

void Input::feed_key(const std::string& name, bool down) {
  if (down) {
    // Key repeat for a held key is ignored here, so key_down lasts one frame. A release and new
    // press within one frame cancel out: the key stays held with no edge.
    if (!pending_down_.count(name) && !keys_.count(name)) pending_down_.insert(name);
    pending_up_.erase(name);
  } else if (keys_.count(name) || pending_down_.count(name)) {
    pending_up_.insert(name);
  }
}

void Input::feed_wheel(float dy) {
  pending_wheel_ += dy;
}

void Input::begin_frame(float unscaled_dt) {
  // Keys.
  keys_down_ = pending_down_;
  keys_up_ = pending_up_;
  // Insert before erase: a key tapped between two frames shows both edges and ends up not held.
  // The other order would leave it stuck down.
  for (const auto& k : pending_down_) keys_.insert(k);
  for (const auto& k : pending_up_) keys_.erase(k);
  pending_down_.clear();
  pending_up_.clear();

  // Wheel.
  wheel_ = pending_wheel_;
  pending_wheel_ = 0.0f;

  // Horizontal axis.
  float right = (key("Right") || key("D")) ? 1.0f : 0.0f;
  float left = (key("Left") || key("A")) ? 1.0f : 0.0f;
  axis_raw_ = right - left;
  // At sensitivity 3 and 0.1 s the step is 0.3, so a held Right gives 0.3, 0.6, 0.9, then 1 by the
  // clamp.
  float step = axis_sensitivity * (unscaled_dt > 0.0f ? unscaled_dt : 0.0f);
  if (axis_raw_ != 0.0f && axis_ * axis_raw_ < 0.0f) axis_ = 0.0f;  // reversal snaps
  if (axis_ < axis_raw_)
    axis_ = std::min(axis_ + step, axis_raw_);
  else if (axis_ > axis_raw_)
    axis_ = std::max(axis_ - step, axis_raw_);

  // Real touches: report this frame's phase, then forget the ended ones.
  touches_.clear();
  for (auto& t : raw_touches_) {
    Touch out;
    out.id = t.id;
    out.position = t.pos;
    // Began wins over Ended, so a quick tap is seen as Began now and as Ended in the next frame.
    if (t.began) {
      out.phase = TouchPhase::Began;
      out.delta = {};
    } else {
      out.delta = t.pos - t.prev;
      out.phase = t.ended ? TouchPhase::Ended
                          : (out.delta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved);
    }
    touches_.push_back(out);
  }
  bool had_real = !touches_.empty();
  raw_touches_.erase(std::remove_if(raw_touches_.begin(), raw_touches_.end(),
                                    [](const RawTouch& t) { return t.ended && !t.began; }),
                     raw_touches_.end());
  // The erase shifted the indices, so the map is rebuilt from the entries that have not ended.
  live_touch_.clear();
  for (std::size_t i = 0; i < raw_touches_.size(); ++i) {
    RawTouch& t = raw_touches_[i];
    t.prev = t.pos;
    t.began = false;
    if (!t.ended) live_touch_[t.id] = i;
  }

  // Pointer: the mouse, or the first real touch when there is one.
  prev_pointer_ = pointer_;
  if (had_real) {
    const Touch& first = touches_.front();
    pointer_ = first.position;
    down_ = first.phase == TouchPhase::Began;
    up_ = first.phase == TouchPhase::Ended;
    held_ = !up_;
    // A finger drops the mouse edges of this frame and leaves the pointer where it was last seen.
    pending_press_ = pending_release_ = false;
    pending_pointer_ = pointer_;
    return;
  }
  pointer_ = pending_pointer_;
  down_ = pending_press_;
  up_ = pending_release_;
  held_ = pending_held_;
  pending_press_ = pending_release_ = false;

  // up_ is tested as well because held_ is already false in the frame that must report Ended.
  if (mouse_as_touch && (held_ || down_ || up_)) {
    Touch m;
    m.id = 0;
    m.position = pointer_;
    if (down_) {
      m.phase = TouchPhase::Began;
    } else {
      m.delta = pointer_ - prev_pointer_;
      m.phase = up_ ? TouchPhase::Ended
                    : (m.delta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved);
    }
    touches_.push_back(m);
  }
}

}  // namespace engine
