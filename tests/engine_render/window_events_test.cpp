/*
 * Feeds hand-built window events into a harness runtime and checks the state they leave behind.
 * Touch, pointer, key and wheel state is read back only after a frame has run, while the screen
 * size and the quit request are checked straight after the feed, with no frame between.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/window.h"
#include "engine/runtime/frontend.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {
WindowEvent event(WindowEvent::Kind kind, Vec2 pos = {}, int touch = 0, bool down = false,
                  const char* key = nullptr) {
  return WindowEvent{kind, pos, touch, down, key};
}
}  // namespace

TEST(WindowEvents, TouchesAreScaledByTheScreenSizeTheEventsBeforeThemSet) {
  Harness h;
  Runtime& rt = h.runtime();
  feed_window_event(rt, event(WindowEvent::Kind::Resize, {800.0f, 600.0f}));
  // Touch positions are fractions of the screen: with 800 x 600 set by the resize, (0.5, 0.25)
  // becomes 0.5 * 800 = 400 and 0.25 * 600 = 150.
  feed_window_event(rt, event(WindowEvent::Kind::TouchBegan, {0.5f, 0.25f}, 3));
  EXPECT_EQ(rt.screen_width, 800);
  EXPECT_EQ(rt.screen_height, 600);
  h.frame();
  ASSERT_EQ(rt.input().touch_count(), 1);
  Touch t = rt.input().touch(0);
  EXPECT_EQ(t.id, 3);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t.position.x, 400.0f);
  EXPECT_FLOAT_EQ(t.position.y, 150.0f);
}

TEST(WindowEvents, PointerKeysWheelAndQuitReachTheRuntime) {
  Harness h;
  Runtime& rt = h.runtime();
  feed_window_event(rt, event(WindowEvent::Kind::PointerMove, {120.0f, 80.0f}));
  // Carries the default position (0, 0), yet the pointer must still read (120, 80) afterwards: a
  // button event leaves the place set by the last move alone.
  feed_window_event(rt, event(WindowEvent::Kind::PointerButton, {}, 0, true));
  feed_window_event(rt, event(WindowEvent::Kind::Key, {}, 0, true, "Space"));
  // The scroll amount travels in the y of the position field and comes back unscaled.
  feed_window_event(rt, event(WindowEvent::Kind::Wheel, {0.0f, 2.0f}));
  EXPECT_FALSE(rt.quit_requested());
  h.frame();
  EXPECT_TRUE(rt.input().pointer_down());
  EXPECT_FLOAT_EQ(rt.input().pointer_position().x, 120.0f);
  EXPECT_FLOAT_EQ(rt.input().pointer_position().y, 80.0f);
  EXPECT_TRUE(rt.input().key_down("Space"));
  EXPECT_FLOAT_EQ(rt.input().scroll_wheel(), 2.0f);
  feed_window_event(rt, event(WindowEvent::Kind::Quit));
  EXPECT_TRUE(rt.quit_requested());
}
