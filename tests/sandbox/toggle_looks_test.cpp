// The slow button and the chosen weather look "on" while they are in force.
#include "sandbox/toggle_looks.h"

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "sandbox/SideMenu_Controller.h"

namespace {

class ToggleLooks : public ::testing::Test {
 protected:
  engine::testing::Harness h;
  SideMenu_Controller* menu = nullptr;
  toggle_looks* looks = nullptr;
  void SetUp() override {
    content::register_scenes(h.runtime());
    h.runtime().load_scene(1);
    h.frame(2);
    menu = engine::find_object_of_type<SideMenu_Controller>();
    looks = engine::find_object_of_type<toggle_looks>();
    ASSERT_TRUE(menu && looks && looks->slow_plate);
    ASSERT_EQ(looks->weather_plates.size(), 3u);
  }
  [[nodiscard]] bool on(const engine::Ref<engine::ui::Image>& plate) const {
    return plate && plate->color == looks->on_color;
  }
};

TEST_F(ToggleLooks, TheSlowButtonIsOnWhileTheGameRunsSlowly) {
  EXPECT_FALSE(on(looks->slow_plate));
  menu->Toggle_Speed_Low();
  h.frame();
  EXPECT_TRUE(on(looks->slow_plate));
  // Under the pause page the slow speed waits to come back: still on.
  menu->Toggle_Pause_Menu();
  h.frame();
  EXPECT_TRUE(on(looks->slow_plate));
  menu->Toggle_Pause_Menu();
  menu->Speed_Stop_Game();  // stopped from slow: no longer slow
  h.frame();
  EXPECT_FALSE(on(looks->slow_plate));
}

TEST_F(ToggleLooks, OnlyTheChosenWeatherIsOn) {
  for (int chosen : {0, 1, 2, 0}) {
    SCOPED_TRACE(chosen);
    menu->Change_weather(chosen);
    h.frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(on(looks->weather_plates[i]), i == chosen) << i;
  }
}

}  // namespace
