/*
 * Checks when and how often two ad providers answer a show() call. FakeAds replies inside show()
 * from two preset flags, while LocalAds puts up a panel with a countdown and a close button in a
 * headless runtime. The fixture gathers the answers in a vector, so that no answer, one answer and
 * a repeated answer look different. Its tests call initialise() before show(), move time on
 * through the harness, and look for the panel in the kept scene, which outlives a scene load.
 */
#include "engine/ads/ads.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/local_ads.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"

namespace {

using engine::FakeAds;
using engine::LocalAds;

TEST(FakeAds, CallsBackOnceWithItsAnswerAndNeverWhenNotReady) {
  struct Case {
    bool ready;
    bool watched;
    std::vector<bool> expected;
  };
  // An empty list means that the callback must not run at all, which is not the same as an answer
  // of false.
  const Case cases[] = {
      {true, true, {true}},
      {true, false, {false}},
      {false, true, {}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    FakeAds ads;
    ads.ready = c.ready;
    ads.watched = c.watched;
    std::vector<bool> answers;
    ads.show([&](bool w) { answers.push_back(w); });
    EXPECT_EQ(answers, c.expected) << c.ready << c.watched;
    // Only a show that was ready counts: {false, true} leaves the counter at 0.
    EXPECT_EQ(ads.shown, c.ready ? 1 : 0);
  }
}

// The stand-in in a headless runtime with a scene to load and reload.
class LocalAdsTest : public ::testing::Test {
 protected:
  LocalAdsTest() : ads(h.runtime()) {
    h.runtime().register_scene(1, [](engine::Scene& s) { s.create_object("scene one thing"); });
    h.runtime().register_scene(2, [](engine::Scene& s) { s.create_object("scene two thing"); });
    h.runtime().load_scene(1);
    // The run_for() times in the tests are chosen around these three seconds.
    ads.duration = 3.0f;
  }

  void show() {
    ads.show([this](bool w) { answers.push_back(w); });
  }

  engine::Object* panel() const { return h.runtime().kept_scene().find("Sponsored break"); }

  // Gives null while no break is up. The name is searched for in the whole kept scene, not only
  // below the panel.
  engine::Object* find_in_panel(const std::string& name) const {
    engine::Object* p = panel();
    return p ? h.runtime().kept_scene().find(name) : nullptr;
  }

  // Must stay above ads: members are built in this order, and ads takes the runtime of h in its
  // constructor. It is mutable so that the const lookups can reach the runtime.
  mutable engine::testing::Harness h;
  LocalAds ads;
  std::vector<bool> answers;
};

TEST_F(LocalAdsTest, NotReadyBeforeInitialiseAndNeverCallsBackThen) {
  EXPECT_FALSE(ads.is_ready());
  show();
  // Longer than the three-second break, so a late answer would be caught too.
  h.run_for(5.0f);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(LocalAdsTest, WatchedToTheEndReportsTrueOnceAfterTheRealTimeCountdown) {
  ads.initialise();
  ASSERT_TRUE(ads.is_ready());
  show();
  ASSERT_NE(panel(), nullptr);
  EXPECT_TRUE(ads.showing());
  EXPECT_FALSE(ads.is_ready());  // one break at a time

  engine::Object* count = find_in_panel("Countdown");
  ASSERT_NE(count, nullptr);
  auto* label = count->get_component<engine::ui::Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Reward in 3 seconds");

  // Game time stopped (an open menu) does not stop the break: it counts real time.
  h.runtime().time().set_time_scale(0.0f);
  h.run_for(1.5f);
  EXPECT_TRUE(answers.empty());
  // About 1.5 seconds are left and the label reads 2, so the fraction is not cut off.
  EXPECT_EQ(label->text, "Reward in 2 seconds");
  // 1.5 + 1.6 = 3.1 seconds, just past the end of the break.
  h.run_for(1.6f);
  EXPECT_EQ(answers, std::vector<bool>{true});
  h.frame();
  EXPECT_EQ(panel(), nullptr);
  EXPECT_TRUE(ads.is_ready());

  h.run_for(3.0f);
  EXPECT_EQ(answers, std::vector<bool>{true});  // exactly once
}

TEST_F(LocalAdsTest, CloseButtonReportsFalseOnceThroughAPointerClick) {
  ads.initialise();
  h.add_camera();
  show();
  engine::Object* close = find_in_panel("Close");
  ASSERT_NE(close, nullptr);
  auto* rect = close->get_component<engine::ui::Rect>();
  ASSERT_NE(rect, nullptr);
  h.frame();
  h.pointer_to(rect->screen_position());
  // Move, press and release get a frame each, so that the interface sees them as separate steps of
  // one click.
  h.frame();
  h.press();
  h.frame();
  h.release();
  h.frame();
  EXPECT_EQ(answers, std::vector<bool>{false});
  h.frame();
  EXPECT_EQ(panel(), nullptr);
  h.run_for(4.0f);  // the countdown never reports afterwards
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(LocalAdsTest, ThePanelBlocksPressesBehindIt) {
  // A game control that asks to be drawn high still stays under the break.
  auto& menu = h.create("menu").add_component<engine::ui::Rect>();
  // Large enough to lie under the tested point, so the menu would take the press if its order of
  // 50 won.
  menu.size = {4000.0f, 4000.0f};
  menu.sorting_order = 50;
  ads.initialise();
  show();
  h.frame();
  engine::ui::Overlay& ov = h.runtime().overlay();
  // Far from the close button, the backdrop is what a press hits.
  engine::ui::Rect* hit = ov.hit({20.0f, 20.0f});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(&hit->object(), panel());
}

TEST_F(LocalAdsTest, SurvivesASceneLoadAndStillReportsOnce) {
  ads.initialise();
  show();
  h.frame();
  h.runtime().load_scene(2);
  h.frame();
  EXPECT_EQ(h.runtime().scene_index(), 2);
  EXPECT_NE(panel(), nullptr);
  EXPECT_EQ(h.runtime().scene().find("scene one thing"), nullptr);
  // Passes three seconds even if the time before the scene load did not count.
  h.run_for(3.5f);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(LocalAdsTest, ACallbackMayStartTheNextBreak) {
  ads.initialise();
  int calls = 0;
  // Held in a named std::function so that the lambda can hand itself to show() again; it captures
  // by reference and must outlive both breaks.
  std::function<void(bool)> again = [&](bool) {
    if (++calls == 1) ads.show(again);
  };
  ads.show(again);
  // The first break ends at 3 seconds and the second starts from its callback, so at 3.2 the
  // second is still up. The next 3.2 seconds end it.
  h.run_for(3.2f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ads.showing());
  h.run_for(3.2f);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(ads.showing());
}

}  // namespace
