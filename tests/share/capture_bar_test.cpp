// The capture buttons' toast without a capture (a test harness has none) and its timing.
#include "share/capture_bar.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"

TEST(CaptureBar, WithoutACaptureTheButtonsSaySoAndTheToastGoes) {
  struct Case {
    const char* name;
    void (capture_bar::*press)();
    const char* toast;
  };
  const Case cases[] = {
      {"screenshot", &capture_bar::Take_Screenshot, "Screenshots are not available here"},
      {"clip", &capture_bar::Save_Clip, "Clips are not available here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::Harness h;
    engine::Object& plate = h.create("toast");
    auto& label = h.create("text", &plate).add_component<engine::ui::Label>();
    auto& bar = h.create("bar").add_component<capture_bar>();
    bar.toast = &plate;
    bar.toast_label = &label;
    h.frame();
    EXPECT_FALSE(plate.active_self());
    (bar.*c.press)();
    h.frame();
    EXPECT_EQ(bar.shown_toast(), c.toast);
    EXPECT_EQ(label.text, c.toast);
    EXPECT_TRUE(plate.active_self());
    // Real time, so a stopped game still clears it.
    h.runtime().time().set_time_scale(0.0f);
    h.run_for(bar.toast_seconds - 0.2f);
    EXPECT_TRUE(plate.active_self());
    h.run_for(0.4f);
    EXPECT_FALSE(plate.active_self());
    EXPECT_EQ(bar.shown_toast(), "");
  }
}
