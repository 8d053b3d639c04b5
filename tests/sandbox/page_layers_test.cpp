// Pages (pause, shop, coin reward, item menu) lie above every control of the play scene's
// HUD: nothing outside an open page draws over it or takes a press on it, and only the
// tooltip lies above a page.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"

namespace {

bool inside(const engine::Object& o, const engine::Object& root) {
  for (const engine::Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

class PageLayers : public ::testing::TestWithParam<const char*> {
 protected:
  engine::testing::Harness h;
  void SetUp() override {
    content::register_scenes(h.runtime());
    h.runtime().load_scene(1);
    h.frame(2);
  }
};

TEST_P(PageLayers, AnOpenPageLiesAboveEveryHudControl) {
  engine::Object* page = h.scene().find(GetParam());
  ASSERT_NE(page, nullptr);
  page->set_active(true);
  h.frame();
  engine::Object* canvas = h.scene().find("Canvas");
  ASSERT_NE(canvas, nullptr);
  const engine::Object* hint = canvas->find_child("Hint");
  ASSERT_NE(hint, nullptr);
  // Every HUD button and panel, shown at once, as a player could have them.
  for (const char* name : {"Weather_Snow", "ToolMenu", "MenuSide", "CoinCounter", "Return"})
    if (engine::Object* o = h.scene().find(name)) o->set_active(true);
  h.frame();

  engine::ui::Overlay& overlay = h.runtime().overlay();
  const auto& controls = overlay.controls();
  std::size_t first = controls.size();
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (&controls[i]->object() == page) first = i;
  ASSERT_LT(first, controls.size());
  for (std::size_t i = first + 1; i < controls.size(); ++i) {
    const engine::Object& o = controls[i]->object();
    EXPECT_TRUE(inside(o, *page) || inside(o, *hint)) << o.name << " over " << GetParam();
  }
  // A press in the middle of any HUD control under the page lands on the page.
  engine::ui::Rect* page_rect = page->get_component<engine::ui::Rect>();
  for (std::size_t i = 0; i < first; ++i) {
    const engine::ui::Rect& r = *controls[i];
    if (!r.raycast_target || r.passes_to_scene) continue;
    const engine::Vec2 at =
        overlay.overlay_to_screen(r.overlay_rect().min * 0.5f + r.overlay_rect().max * 0.5f);
    if (!page_rect->contains_screen_point(at)) continue;
    engine::ui::Rect* got = overlay.hit(at);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(inside(got->object(), *page))
        << r.object().name << " takes a press on " << GetParam();
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLayers,
                         ::testing::Values("Pause_Page", "Shop_Page", "coin_reward_page",
                                           "ItemMenu"));

}  // namespace
