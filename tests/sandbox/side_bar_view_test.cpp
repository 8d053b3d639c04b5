// Scene 1's side bar as a new player meets it: labels on resting, pictures that turn with
// the facing, the tab of the page shown lit, the bar closed and opened again.
#include "sandbox/side_bar_view.h"

#include <gtest/gtest.h>

#include "content/sandbox_map.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "sandbox/SideMenu_Controller.h"

using engine::Vec2;

// Drives the side bar of scene 1 through pointer and touch input at the places where its controls
// are laid out, then reads the outcome from the view, the controller and the scene's objects.
// SetUp loads the scene and runs a frame before it looks up the view and the menu. The tests name
// controls by object name; centre turns a name into a screen point, and tap clicks there. A
// control that is moved or covered can therefore break a test although the logic behind it still
// works.
class SideBarView : public ::testing::Test {
 public:
  engine::testing::Harness h;
  side_bar_view* view = nullptr;
  SideMenu_Controller* menu = nullptr;

  void SetUp() override {
    h.runtime().register_scene(1, content::build_sandbox_map);
    h.runtime().load_scene(1);
    h.frame();
    view = engine::find_object_of_type<side_bar_view>();
    menu = SideMenu_Controller::Instance();
    ASSERT_TRUE(view && menu);
  }
  engine::Object& find(const std::string& name) {
    engine::Object* o = h.scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  Vec2 centre(const std::string& name) {
    // The rectangle is in overlay units, so its middle has to be converted before the pointer can
    // go there: corners (10, 20) and (30, 60) give (20, 40).
    engine::ui::RectArea r = find(name).get_component<engine::ui::Rect>()->overlay_rect();
    return h.runtime().overlay().overlay_to_screen((r.min + r.max) * 0.5f);
  }
  void tap(const std::string& name) {
    // The move, the press and the release get a frame each, so that each change is handled before
    // the next one is sent.
    h.pointer_to(centre(name));
    h.frame();
    h.press();
    h.frame();
    h.release();
    h.frame();
  }
};

TEST_F(SideBarView, ARestingPointerShowsTheControlsLabelAndAMoveHidesIt) {
  h.pointer_to(centre("Return"));
  h.frame();
  EXPECT_EQ(view->shown_hint(), "");
  h.run_for(0.6f);
  EXPECT_EQ(view->shown_hint(), "Take back the last drop");
  EXPECT_TRUE(find("Hint").active_self());
  h.pointer_to(centre("Human"));
  h.frame();
  EXPECT_EQ(view->shown_hint(), "");
  h.run_for(0.6f);
  EXPECT_EQ(view->shown_hint(), "Drag Human into the scene");
  h.pointer_to({700.0f, 400.0f});  // open scene: no label
  h.run_for(0.6f);
  EXPECT_EQ(view->shown_hint(), "");
  EXPECT_FALSE(find("Hint").active_self());
}

// On a touch screen a tap leaves the pointer resting where the finger lifted: no label may
// pop up there. Holding the finger on the control shows it.
TEST_F(SideBarView, AFingerShowsALabelByHoldingAndATapLeavesNone) {
  const Vec2 at = centre("Return");
  h.touch(1, engine::TouchPhase::Began, at);
  h.frame();
  h.touch(1, engine::TouchPhase::Ended, at);
  h.frame();
  // Guards what follows: without touch mode, the missing label below would say nothing about
  // fingers.
  ASSERT_TRUE(h.runtime().input().touch_screen);
  h.run_for(0.6f);
  EXPECT_EQ(view->shown_hint(), "");

  h.touch(2, engine::TouchPhase::Began, at);
  h.frame();
  h.run_for(0.6f);
  EXPECT_EQ(view->shown_hint(), "Take back the last drop");
  h.touch(2, engine::TouchPhase::Ended, at);
  h.frame();
  h.run_for(0.6f);
  EXPECT_EQ(view->shown_hint(), "");
}

TEST_F(SideBarView, IconsTurnWithTheFacingAndTheShownPagesTabIsLit) {
  auto* pic = find("Human").find_child("Picture")->get_component<engine::ui::Image>();
  // Copied before the tap, since the flip replaces what pic->texture holds.
  const engine::Texture facing_right = pic->texture;
  tap("Flip");
  EXPECT_EQ(menu->items_Flip, -1);
  EXPECT_FALSE(pic->texture.data() == facing_right.data());
  tap("Flip");
  EXPECT_TRUE(pic->texture.data() == facing_right.data());

  auto lit = [&](const std::string& tab) {
    return find(tab).get_component<engine::ui::Image>()->color == view->tab_selected_color;
  };
  EXPECT_TRUE(lit("Tab_Livings"));
  tap("Tab_Miscellaneous");
  EXPECT_EQ(menu->selected, 4);
  EXPECT_TRUE(lit("Tab_Miscellaneous"));
  EXPECT_FALSE(lit("Tab_Livings"));
  // A page switch turns off the page, not the cards on it, so the check has to count the parents
  // too.
  EXPECT_TRUE(find("Crate").active_in_hierarchy());
  EXPECT_FALSE(find("Human").active_in_hierarchy());
}

TEST_F(SideBarView, TheSideBarClosesAndOpensAgain) {
  tap("CloseSideBar");
  EXPECT_FALSE(find("MenuSide").active_self());
  EXPECT_TRUE(find("Items_Button").active_self());
  // The tap leaves the pointer where the button was, with no move off the bar. Were the flag still
  // set, the next drop would count as released over the bar and be destroyed.
  EXPECT_FALSE(menu->MouseIn_) << "a closed bar holds no pointer";
  tap("Items_Button");
  EXPECT_TRUE(find("MenuSide").active_self());
  EXPECT_FALSE(find("Items_Button").active_self());
}
