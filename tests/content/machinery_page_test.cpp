// Scene 1's machinery page: its tab has a place of its own in the side bar, and it lists the
// four machines.
#include <gtest/gtest.h>

#include <string>

#include "content/sandbox_map.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "sandbox/SideMenu_Controller.h"
#include "tests/common/scene1_fixture.h"

namespace {

using engine::ui::RectArea;

// Compares controls by name through their overlay rectangles, the same space the tab click starts
// from before it is converted to screen coordinates.
class MachineryPage : public testing_support::Scene1Fixture {
 public:
  // A missing name fails the test but returns a default rectangle, so the remaining checks still
  // run; a found object must carry a Rect.
  RectArea area(const std::string& name) {
    engine::Object* o = h.scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->get_component<engine::ui::Rect>()->overlay_rect() : RectArea{};
  }
  // The comparisons are strict, so controls that only share an edge do not overlap: spans 0 to 10
  // and 10 to 20 pass.
  static bool overlap(const RectArea& a, const RectArea& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }
  static bool inside(const RectArea& a, const RectArea& outer) {
    return a.min.x >= outer.min.x && a.max.x <= outer.max.x && a.min.y >= outer.min.y &&
           a.max.y <= outer.max.y;
  }
};

TEST_F(MachineryPage, TabSitsInTheBarWithoutCoveringAnotherControl) {
  const RectArea tab = area("Tab_Machinery");
  EXPECT_TRUE(inside(tab, area("MenuSide")));
  for (const char* other : {"Flip", "CloseSideBar", "items_Scroll", "Tab_Livings", "Tab_Explosives",
                            "Tab_Swords", "Tab_Guns", "Tab_Miscellaneous"})
    EXPECT_FALSE(overlap(tab, area(other))) << other;
  // The top row keeps its five tabs where they were, one step apart.
  const RectArea first = area("Tab_Livings"), fifth = area("Tab_Miscellaneous");
  // Five tabs have four gaps between them, so first and fifth lie 4 * 48.5 = 194 apart.
  EXPECT_NEAR(fifth.min.x - first.min.x, 4 * 48.5f, 0.01f);
  EXPECT_NEAR(fifth.min.y, first.min.y, 0.01f);
}

TEST_F(MachineryPage, TabShowsTheFourMachines) {
  SideMenu_Controller* menu = SideMenu_Controller::Instance();
  ASSERT_NE(menu, nullptr);
  const RectArea tab = area("Tab_Machinery");
  // The tab's centre is the mean of its two corners. Hover, press and release then each get a
  // frame, so they arrive as separate steps.
  h.pointer_to(h.runtime().overlay().overlay_to_screen((tab.min + tab.max) * 0.5f));
  h.frame();
  h.press();
  h.frame();
  h.release();
  h.frame();
  EXPECT_EQ(menu->selected, 5);
  engine::Object* page = h.scene().find("Page_Machinery");
  ASSERT_NE(page, nullptr);
  // Also fails if a parent of the page is inactive.
  EXPECT_TRUE(page->active_in_hierarchy());
  for (const char* name : {"Trolley", "Motor Cart", "Propeller", "Thruster"})
    EXPECT_NE(page->find_child(name), nullptr) << name;
}

}  // namespace
