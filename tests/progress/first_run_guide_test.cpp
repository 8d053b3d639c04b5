// The first-run guide: shown on a fresh store, a tap per hint, remembered once seen.
#include "progress/first_run_guide.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "tests/progress/progress_fixture.h"

namespace {

// The object is inactive while its fields are filled, because a component added to an active
// object wakes at once. The guide therefore first runs at set_active(true), with its three hints
// and both labels already in place.
first_run_guide& add_guide(engine::testing::Harness& h) {
  engine::Object& o = h.create("FirstRunGuide");
  o.set_active(false);
  auto& g = o.add_component<first_run_guide>();
  g.hints = {"one", "two", "three"};
  g.hint_text = &make_label(h, "Hint");
  g.step_text = &make_label(h, "Step");
  o.set_active(true);
  return g;
}

// Press and release each get a frame of their own, so one call is one complete tap and moves the
// guide on by one hint.
void tap(engine::testing::Harness& h) {
  h.pointer_to({600.0f, 600.0f});
  h.press();
  h.frame();
  h.release();
  h.frame();
}

TEST(FirstRunGuide, ShowsEachHintOnceThenRemembersIt) {
  engine::testing::Harness h;
  first_run_guide& g = add_guide(h);
  h.frame();
  EXPECT_TRUE(g.object().active_self());
  EXPECT_EQ(g.hint_text->text, "one");
  EXPECT_EQ(g.step_text->text, "1 / 3");
  tap(h);
  EXPECT_EQ(g.hint_text->text, "two");
  tap(h);
  EXPECT_EQ(g.step_text->text, "3 / 3");
  // On the last hint the flag is still absent. Only the tap that closes that hint writes it, so a
  // player who quits at 3 / 3 has not stored it yet.
  EXPECT_FALSE(h.store().has("Lgg00"));
  tap(h);
  EXPECT_FALSE(g.object().active_self());
  EXPECT_EQ(h.store().get("Lgg00", 0), 1);
}

TEST(FirstRunGuide, APlayerWhoHasSeenItDoesNotSeeItAgain) {
  engine::testing::Harness h;
  h.store().set("Lgg00", 1);
  first_run_guide& g = add_guide(h);
  h.frame();
  EXPECT_FALSE(g.object().active_self());
}

TEST(FirstRunGuide, AFlagTheStoreRefusesOnlyBringsItBackNextRun) {
  engine::testing::Harness h;
  auto store = std::make_unique<FlakyStore>();
  store->fail_writes = true;
  h.runtime().set_store(std::move(store));
  first_run_guide& g = add_guide(h);
  // Two taps advance from hint one to hint three and the third closes the guide. The refused write
  // must not keep it open.
  for (int i = 0; i < 3; ++i) tap(h);
  EXPECT_FALSE(g.object().active_self());
  EXPECT_TRUE(h.logged("the tutorial flag could not be stored"));
}

}  // namespace
