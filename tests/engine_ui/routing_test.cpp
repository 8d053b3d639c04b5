// Pointer routing of the overlay: presses taken by controls, clicks, drags, enter and leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/physics/physics.h"
#include "ui_test_util.h"

using engine::Vec2;
using engine::testing::Harness;
using ui_test::px;
using ui_test::Recorder;

namespace {

int count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// Recorder components write "name:event" strings into the shared events list, and the tests check
// counts and order there. Positions are overlay points on a 1280 x 720 area with y upwards, turned
// into pointer positions by px. The camera shows 10 units of height, 72 points a unit, which
// relates colliders to controls.
class OverlayRouting : public ::testing::Test {
 protected:
  OverlayRouting() { h.add_camera({0.0f, 0.0f}, 5.0f); }
  Harness h;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(OverlayRouting, PressOnButtonDoesNotReachColliderBehindIt) {
  // A 4 x 4 collider at the screen centre (288 px wide), and a 100 px button over its middle.
  engine::Object& crate = h.create("crate");
  crate.add_component<engine::BoxCollider>(Vec2{4.0f, 4.0f});
  crate.add_component<Recorder>("crate", &events);

  engine::Object& b = h.create("button");
  ui_test::add_control(b, {640.0f, 360.0f}, {100.0f, 100.0f});
  auto& button = b.add_component<engine::ui::Button>();
  int clicks = 0;
  button.add_listener([&] { ++clicks; });
  h.frame();

  ui_test::tap(h, px({640.0f, 360.0f}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(count(events, "crate:scene_down"), 0);
  // The capture must end with the release, or later presses would still be treated as belonging to
  // the overlay.
  EXPECT_FALSE(h.runtime().overlay().pointer_captured());

  // Beside the button the same collider takes the press.
  ui_test::tap(h, px({640.0f + 120.0f, 360.0f}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(count(events, "crate:scene_down"), 1);
  EXPECT_EQ(count(events, "crate:scene_up"), 1);
}

TEST_F(OverlayRouting, PressHeldOnControlKeepsPointerCaptured) {
  engine::Object& b = h.create("panel");
  ui_test::add_control(b, {640.0f, 360.0f}, {100.0f, 100.0f});
  b.add_component<engine::ui::Panel>();
  h.pointer_to(px({640.0f, 360.0f}));
  h.press();
  h.frame();
  EXPECT_TRUE(h.runtime().overlay().pointer_captured());
  h.pointer_to(px({100.0f, 100.0f}));
  // The pointer is now far outside the panel. Capture depends on where the press began, so it has
  // to last until the release, however many frames pass.
  h.frame(3);
  EXPECT_TRUE(h.runtime().overlay().pointer_captured());
  h.release();
  h.frame();
  EXPECT_FALSE(h.runtime().overlay().pointer_captured());
}

TEST_F(OverlayRouting, DragEndingOverPanelIsReportedOverIt) {
  engine::Object& card = h.create("card");
  ui_test::add_control(card, {200.0f, 360.0f}, {120.0f, 120.0f});
  card.add_component<Recorder>("card", &events);
  engine::Object& bin = h.create("bin");
  ui_test::add_control(bin, {1000.0f, 360.0f}, {200.0f, 400.0f});
  bin.add_component<engine::ui::Panel>();
  bin.add_component<Recorder>("bin", &events);
  h.frame();

  ui_test::drag(h, px({200.0f, 360.0f}), px({1000.0f, 360.0f}));

  // Press and drag stay with the card; the bin sees the pointer come in during the drag and
  // is still entered (no exit) when the drag ends over it.
  auto at = [&](const std::string& e) {
    return std::find(events.begin(), events.end(), e) - events.begin();
  };
  ASSERT_EQ(count(events, "card:begin_drag"), 1);
  ASSERT_EQ(count(events, "bin:enter"), 1);
  ASSERT_EQ(count(events, "card:end_drag"), 1);
  EXPECT_EQ(count(events, "bin:exit"), 0);
  // The pointer left the card during the drag, yet the card went on receiving drag and end_drag:
  // enter and exit follow the pointer, drag events follow the press.
  EXPECT_EQ(count(events, "card:exit"), 1);
  EXPECT_LT(at("card:down"), at("card:begin_drag"));
  EXPECT_LT(at("card:begin_drag"), at("bin:enter"));
  EXPECT_LT(at("bin:enter"), at("card:end_drag"));
  EXPECT_GT(count(events, "card:drag"), 1);
  // Released over another control: no click on the card, nothing pressed on the bin.
  EXPECT_EQ(count(events, "card:click"), 0);
  EXPECT_EQ(count(events, "bin:down"), 0);
  EXPECT_EQ(count(events, "bin:end_drag"), 0);

  // Moving off afterwards is a leave.
  h.pointer_to(px({640.0f, 650.0f}));
  h.frame();
  EXPECT_EQ(count(events, "bin:exit"), 1);
}

TEST_F(OverlayRouting, SmallMovementIsNoDragAndStillClicks) {
  engine::Object& card = h.create("card");
  ui_test::add_control(card, {640.0f, 360.0f}, {200.0f, 200.0f});
  card.add_component<Recorder>("card", &events);
  h.frame();
  // The whole movement is about 2.2 points and stays on the card, too little to turn the press
  // into a drag, which would have cost the click.
  ui_test::drag(h, px({640.0f, 360.0f}), px({642.0f, 361.0f}), 2);
  EXPECT_EQ(count(events, "card:begin_drag"), 0);
  EXPECT_EQ(count(events, "card:click"), 1);
}

TEST_F(OverlayRouting, ClickCarriesRealTime) {
  engine::Object& card = h.create("card");
  ui_test::add_control(card, {640.0f, 360.0f}, {200.0f, 200.0f});
  auto& rec = card.add_component<Recorder>("card", &events);
  // Frames pass first so that the clock is well above zero; a click time left at zero would fail
  // the last check.
  h.frame(30);
  ui_test::tap(h, px({640.0f, 360.0f}));
  EXPECT_FLOAT_EQ(rec.last_click_time, h.runtime().time().real_time());
  EXPECT_GT(rec.last_click_time, 0.4f);
}

// One row of the table below: the state of the button, where the pointer is released, and what
// must come of it.
struct ClickCase {
  const char* name;
  bool interactable;
  bool active;
  bool release_on_button;
  int clicks;         // listener calls expected
  int scene_presses;  // presses reaching the collider behind
};

// Joins the harness fixture with gtest's parameter interface, so the test body can use h and
// events as well as GetParam().
class ButtonClickRules : public OverlayRouting, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickRules, ListenersFireOnlyForAUsableButtonReleasedOnIt) {
  const ClickCase& c = GetParam();
  engine::Object& crate = h.create("crate");
  // 12 x 8 units are 864 x 576 points, so the collider lies behind both the button and the outside
  // release point at y = 600. A press that gets past the button is sure to meet it.
  crate.add_component<engine::BoxCollider>(Vec2{12.0f, 8.0f});
  crate.add_component<Recorder>("crate", &events);
  engine::Object& b = h.create("button");
  ui_test::add_control(b, {640.0f, 360.0f}, {160.0f, 80.0f});
  b.add_component<engine::ui::Image>();
  auto& button = b.add_component<engine::ui::Button>();
  button.interactable = c.interactable;
  int clicks = 0;
  button.add_listener([&] { ++clicks; });
  b.set_active(c.active);
  h.frame();

  // The first point is still on the button but 10 to the right of the press, so a click has to
  // survive a small move. The second is well above the button's top edge at 400.
  Vec2 release = c.release_on_button ? Vec2{650.0f, 360.0f} : Vec2{640.0f, 600.0f};
  h.pointer_to(px({640.0f, 360.0f}));
  h.press();
  h.frame();
  h.pointer_to(px(release));
  h.frame();
  h.release();
  h.frame();
  EXPECT_EQ(clicks, c.clicks);
  // A release outside the button gives no scene press either: the button took the press when it
  // went down, and the release does not hand it on.
  EXPECT_EQ(count(events, "crate:scene_down"), c.scene_presses);
}

// The last argument turns each case's name into the test's suffix. gtest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClickRules,
    ::testing::Values(ClickCase{"usable", true, true, true, 1, 0},
                      ClickCase{"released_elsewhere", true, true, false, 0, 0},
                      ClickCase{"not_interactable_still_blocks", false, true, true, 0, 0},
                      ClickCase{"inactive_lets_press_through", true, false, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayRouting, LabelInsideButtonClicksTheButton) {
  engine::Object& b = h.create("button");
  ui_test::add_control(b, {640.0f, 360.0f}, {200.0f, 80.0f});
  b.add_component<engine::ui::Image>();
  auto& button = b.add_component<engine::ui::Button>();
  int clicks = 0;
  button.add_listener([&] { ++clicks; });
  engine::Object& text = h.create("text", &b);
  auto& tr = text.add_component<engine::ui::Rect>();
  tr.size = {200.0f, 80.0f};
  text.add_component<engine::ui::Label>().text = "Go";
  h.frame();

  // The hit test reports the topmost rect, here the text's, even though the label does not handle
  // presses. The checks that follow show the press being passed up to the button on the parent.
  EXPECT_EQ(h.runtime().overlay().hit(px({640.0f, 360.0f})), &tr);
  h.pointer_to(px({640.0f, 360.0f}));
  h.press();
  h.frame();
  EXPECT_TRUE(button.is_pressed());
  EXPECT_EQ(button.current_color(), button.pressed_color);
  h.release();
  h.frame();
  EXPECT_FALSE(button.is_pressed());
  EXPECT_EQ(clicks, 1);
}

TEST_F(OverlayRouting, ListenerDestroyingItsButtonIsSafe) {
  engine::Object& b = h.create("button");
  ui_test::add_control(b, {640.0f, 360.0f}, {200.0f, 80.0f});
  auto& button = b.add_component<engine::ui::Button>();
  int clicks = 0;
  // Captured by value as a pointer, so the listener can destroy the object without relying on a
  // reference to this local.
  engine::Object* obj = &b;
  button.add_listener([&, obj] {
    ++clicks;
    engine::destroy(obj);
  });
  // Added after the destroying listener: it must still run within the same click, although its
  // button has just been given up for destruction.
  button.add_listener([&] { ++clicks; });
  h.frame();
  ui_test::tap(h, px({640.0f, 360.0f}));
  ui_test::tap(h, px({640.0f, 360.0f}));
  // Both clicks come from the first tap, one for each listener. The second tap must find no
  // button, or the count would go on rising.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(h.scene().find("button"), nullptr);
}

TEST_F(OverlayRouting, TriggerCallbackMayReplaceItself) {
  engine::Object& o = h.create("card");
  ui_test::add_control(o, {640.0f, 360.0f}, {200.0f, 80.0f});
  auto& trigger = o.add_component<engine::ui::EventTrigger>();
  std::string seen;
  const std::string tag(40, 'x');  // held on the heap: a freed capture shows
  // Assigning to trigger.click replaces the function that is running at that moment. Its captured
  // tag is read after the assignment, so this works only if the caller keeps the running function
  // alive until it returns.
  trigger.click = [&trigger, &seen, tag](const engine::ui::PointerEvent&) {
    trigger.click = [&seen](const engine::ui::PointerEvent&) { seen += "!"; };
    seen = tag;
  };
  h.frame();
  ui_test::tap(h, px({640.0f, 360.0f}));
  ui_test::tap(h, px({640.0f, 360.0f}));
  // The first tap stores the tag, and the second reaches the replacement, which appends the mark.
  // A second run of the old function would leave the tag alone.
  EXPECT_EQ(seen, tag + "!");
}

TEST_F(OverlayRouting, LaterSiblingsAndChildrenAreOnTop) {
  engine::Object& back = h.create("back");
  auto& rb = ui_test::add_control(back, {640.0f, 360.0f}, {400.0f, 400.0f});
  engine::Object& child = h.create("child", &back);
  auto& rc = child.add_component<engine::ui::Rect>();
  rc.size = {100.0f, 100.0f};
  engine::Object& front = h.create("front");
  auto& rf = ui_test::add_control(front, {740.0f, 360.0f}, {100.0f, 100.0f});
  engine::Object& glass = h.create("glass");
  auto& rg = ui_test::add_control(glass, {640.0f, 360.0f}, {1280.0f, 720.0f});
  // The glass is created last and covers the whole overlay, but being no raycast target it must be
  // passed over. At (50, 50) there is nothing else, hence the null result below.
  rg.raycast_target = false;
  h.frame();
  auto& ov = h.runtime().overlay();
  EXPECT_EQ(ov.hit(px({640.0f, 360.0f})), &rc);
  EXPECT_EQ(ov.hit(px({745.0f, 360.0f})), &rf);
  EXPECT_EQ(ov.hit(px({500.0f, 360.0f})), &rb);
  EXPECT_EQ(ov.hit(px({50.0f, 50.0f})), nullptr);
  // A higher sorting order lifts a whole top-level tree above later ones.
  rb.sorting_order = 1;
  // No frame runs between the change and this call, so hit has to take the new sorting order into
  // account by itself. The same goes for switching off the child below.
  EXPECT_EQ(ov.hit(px({745.0f, 360.0f})), &rb);
  child.set_active(false);
  EXPECT_EQ(ov.hit(px({640.0f, 360.0f})), &rb);
}

TEST_F(OverlayRouting, IdlePointerRunsNoHitTestsButMovesAndNewControlsDo) {
  engine::Object& a = h.create("a");
  ui_test::add_control(a, {640.0f, 360.0f}, {200.0f, 200.0f});
  a.add_component<Recorder>("a", &events);
  h.pointer_to(px({640.0f, 360.0f}));
  // These frames let the pointer's arrival and the enter event pass, so that the count taken next
  // belongs to a pointer at rest.
  h.frame(2);
  auto& ov = h.runtime().overlay();
  auto hits = ov.hit_count();
  h.frame(10);
  EXPECT_EQ(ov.hit_count(), hits);
  EXPECT_EQ(count(events, "a:enter"), 1);
  // A control that appears under the still pointer is found at the next frame.
  engine::Object& b = h.create("b");
  ui_test::add_control(b, {640.0f, 360.0f}, {100.0f, 100.0f});
  b.add_component<Recorder>("b", &events);
  h.frame();
  EXPECT_EQ(count(events, "b:enter"), 1);
  // The new control lies on top and is not a child of the first one, so entering it also means
  // leaving the first.
  EXPECT_EQ(count(events, "a:exit"), 1);
  hits = ov.hit_count();
  // (700, 300) is outside the smaller control, which ends at x = 690, but inside the larger one.
  // That is why the press further down goes to the first control.
  h.pointer_to(px({700.0f, 300.0f}));
  h.frame();
  EXPECT_GT(ov.hit_count(), hits);
  // A press always tests, even where the pointer already was.
  hits = ov.hit_count();
  h.press();
  h.frame();
  EXPECT_GT(ov.hit_count(), hits);
  EXPECT_EQ(count(events, "a:down"), 1);
}

TEST_F(OverlayRouting, MovingAControlInTheTreeChangesWhatIsOnTop) {
  // Two top-level controls under plain holder objects: the later holder's is on top.
  engine::Object& g1 = h.create("g1");
  engine::Object& first = h.create("first", &g1);
  auto& r1 = ui_test::add_control(first, {640.0f, 360.0f}, {200.0f, 200.0f});
  engine::Object& g2 = h.create("g2");
  engine::Object& second = h.create("second", &g2);
  auto& r2 = ui_test::add_control(second, {640.0f, 360.0f}, {200.0f, 200.0f});
  h.frame();
  auto& ov = h.runtime().overlay();
  EXPECT_EQ(ov.hit(px({640.0f, 360.0f})), &r2);
  // The first holder moves after the second control: now the first is drawn and hit last.
  g1.set_parent(&g2);
  EXPECT_EQ(ov.hit(px({640.0f, 360.0f})), &r1);
  const auto& list = ov.controls();
  ASSERT_EQ(list.size(), 2u);
  // The list runs from the bottom control to the top one, so its front is the one that is drawn
  // first and hit last.
  EXPECT_EQ(list.front(), &r2);
}

TEST_F(OverlayRouting, FreeingAFormerParentOfAControlIsSafe) {
  engine::Object& old_parent = h.create("old");
  engine::Object& holder = h.create("holder", &old_parent);
  engine::Object& card = h.create("card", &holder);
  auto& r = ui_test::add_control(card, {640.0f, 360.0f}, {200.0f, 200.0f});
  engine::Object& new_parent = h.create("new");
  // Lets the overlay take in the tree while the old parent is still part of it, so that what it
  // remembers is out of date after the move.
  h.frame();
  auto& ov = h.runtime().overlay();
  EXPECT_EQ(ov.hit(px({640.0f, 360.0f})), &r);
  // The control leaves the old parent, which is then freed before the overlay looks again.
  holder.set_parent(&new_parent);
  engine::destroy(old_parent);
  h.frame();
  EXPECT_EQ(ov.hit(px({640.0f, 360.0f})), &r);
  ASSERT_EQ(ov.controls().size(), 1u);
}

namespace {
// Game-like components: one that only ticks, one that clicks, and one that clicks through
// its parent's hook.
class Ticks : public engine::Component {
 public:
  // Overriding update must not count as a pointer hook, or a component that merely ticks would
  // swallow clicks meant for a parent control.
  void update() override {}
};
class Clicks : public engine::Component {
 public:
  int clicks = 0;
  void on_ui_click(const engine::ui::PointerEvent&) override { ++clicks; }
};
// Overrides the hook again and forwards to Clicks, so the count lands in the inherited field. It
// checks that a hook overridden at two levels is still recognised, and that calling the parent's
// version works.
class ClicksThroughParent : public Clicks {
 public:
  void on_ui_click(const engine::ui::PointerEvent& e) override { Clicks::on_ui_click(e); }
};
// The set of overridden hooks is found at compile time from the component's type, so a wrong
// answer stops the build. Image takes no events, and ScrollView takes drags alone, which lets
// clicks within a list go on to other controls.
static_assert(engine::pointer_hooks_of<Ticks>() == 0);
static_assert(engine::pointer_hooks_of<Clicks>() == engine::kPointerClick);
static_assert(engine::pointer_hooks_of<ClicksThroughParent>() == engine::kPointerClick);
static_assert(engine::pointer_hooks_of<engine::ui::Image>() == 0);
static_assert(engine::pointer_hooks_of<engine::ui::ScrollView>() == engine::kPointerDrag);
}  // namespace

TEST_F(OverlayRouting, EventsGoToTheNearestControlWhoseComponentsOverrideTheHook) {
  engine::Object& card = h.create("card");
  ui_test::add_control(card, {640.0f, 360.0f}, {300.0f, 300.0f});
  auto& outer = card.add_component<ClicksThroughParent>();
  engine::Object& icon = h.create("icon", &card);
  auto& rect = icon.add_component<engine::ui::Rect>();
  rect.size = {100.0f, 100.0f};
  icon.add_component<engine::ui::Image>();
  icon.add_component<Ticks>();
  h.frame();
  // The icon's components take no pointer events: its click goes up to the card.
  ui_test::tap(h, px({640.0f, 360.0f}));
  EXPECT_EQ(outer.clicks, 1);
  // Once the icon has a clicking component, the click stays with it.
  auto& inner = icon.add_component<Clicks>();
  ui_test::tap(h, px({640.0f, 360.0f}));
  EXPECT_EQ(inner.clicks, 1);
  EXPECT_EQ(outer.clicks, 1);
}

TEST_F(OverlayRouting, ScrollViewDragMovesContentAndCancelsCardPress) {
  engine::Object& view = h.create("view");
  auto& vr = ui_test::add_control(view, {640.0f, 360.0f}, {300.0f, 300.0f});
  auto& sv = view.add_component<engine::ui::ScrollView>();
  engine::Object& content = h.create("content", &view);
  auto& cr = content.add_component<engine::ui::Rect>();
  cr.anchor = {0.5f, 1.0f};
  cr.pivot = {0.5f, 1.0f};
  cr.size = {300.0f, 900.0f};
  // The content covers the view completely, so as a raycast target it would be hit in place of the
  // view wherever no card lies.
  cr.raycast_target = false;
  engine::Object& card = h.create("card", &content);
  auto& kr = card.add_component<engine::ui::Rect>();
  kr.anchor = {0.5f, 1.0f};
  kr.pivot = {0.5f, 1.0f};
  kr.size = {280.0f, 200.0f};
  auto& button = card.add_component<engine::ui::Button>();
  int clicks = 0;
  button.add_listener([&] { ++clicks; });
  h.frame();
  // The view spans 210 to 510 in y. The card hangs from the top edge and ends at 310, so y = 300
  // is below it and falls through the content to the view.
  ASSERT_EQ(h.runtime().overlay().hit(px({640.0f, 300.0f})), &vr);

  // Drag upwards by 100 px: content follows, the card's press is dropped.
  ui_test::drag(h, px({640.0f, 450.0f}), px({640.0f, 550.0f}));
  EXPECT_NEAR(sv.scroll.y, 100.0f, 1.0f);
  EXPECT_NEAR(cr.offset.y, 100.0f, 1.0f);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.is_pressed());
  // The card now reaches above the view; that part is not hit.
  EXPECT_EQ(h.runtime().overlay().hit(px({640.0f, 560.0f})), nullptr);
  EXPECT_EQ(h.runtime().overlay().hit(px({640.0f, 500.0f})), &kr);

  // Content never leaves the view uncovered.
  ui_test::drag(h, px({640.0f, 215.0f}), px({640.0f, 719.0f}), 4);
  // The drag adds 504 to the 100 already scrolled, but 900 of content in a view of 300 leaves at
  // most 600 to scroll.
  EXPECT_NEAR(cr.offset.y, 600.0f, 1.0f);

  sv.scroll_by({0.0f, -1000.0f});
  // Scrolling back by more than the 600 available stops at zero, which puts the card under y = 450
  // again for the tap.
  EXPECT_NEAR(cr.offset.y, 0.0f, 1.0f);
  ui_test::tap(h, px({640.0f, 450.0f}));
  EXPECT_EQ(clicks, 1);
}

// A list of items that are dragged out into the scene, inside a vertical scroll view: a
// finger on an item must still scroll the list.
TEST_F(OverlayRouting, DragOnAnItemScrollsAlongTheListAndDragsTheItemOutAcrossIt) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // overlay points, pressed at the first
    float scroll_y;
    std::vector<std::string> item_events;
  };
  // The view spans 490 to 790 in x. The first clear movement picks the list or the item: (2, 30)
  // scrolls, (40, 2) drags the item. Once the list scrolls, the item takes over when the pointer
  // leaves the list sideways, as at x = 900; x = 760 is still inside. The scroll expected is the
  // upward distance before any takeover, such as 500 - 450 = 50.
  const Case cases[] = {
      {"upwards: the list scrolls", {{640, 450}, {642, 480}, {642, 550}}, 100.0f, {}},
      {"sideways: the item is dragged",
       {{640, 450}, {680, 452}, {900, 460}},
       0.0f,
       {"begin", "drag", "end"}},
      {"up, then out of the list sideways: scroll, then the item",
       {{640, 450}, {641, 480}, {641, 500}, {700, 500}, {900, 500}},
       50.0f,
       {"begin", "drag", "end"}},
      {"up and sideways inside the list: only the scroll",
       {{640, 450}, {641, 480}, {700, 500}, {760, 500}},
       50.0f,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh harness for each case, so that neither the scroll position nor a held pointer
    // carries over.
    Harness hc;
    hc.add_camera({0.0f, 0.0f}, 5.0f);
    engine::Object& view = hc.create("view");
    ui_test::add_control(view, {640.0f, 360.0f}, {300.0f, 300.0f});
    auto& sv = view.add_component<engine::ui::ScrollView>();
    engine::Object& content = hc.create("content", &view);
    auto& cr = content.add_component<engine::ui::Rect>();
    cr.anchor = cr.pivot = {0.5f, 1.0f};
    cr.size = {300.0f, 900.0f};
    cr.raycast_target = false;
    engine::Object& item = hc.create("item", &content);
    auto& ir = item.add_component<engine::ui::Rect>();
    ir.anchor = ir.pivot = {0.5f, 1.0f};
    ir.size = {280.0f, 200.0f};
    std::vector<std::string> got;
    auto& events = item.add_component<engine::ui::EventTrigger>();
    events.begin_drag = [&](const engine::ui::PointerEvent&) { got.push_back("begin"); };
    events.drag = [&](const engine::ui::PointerEvent&) {
      // A run of drag events is recorded once, because their number depends on the points in the
      // path while the expected lists describe just the order.
      if (got.empty() || got.back() != "drag") got.push_back("drag");
    };
    events.end_drag = [&](const engine::ui::PointerEvent&) { got.push_back("end"); };
    hc.frame();

    hc.pointer_to(px(c.path[0]));
    hc.frame();
    hc.press();
    hc.frame();
    // One frame per point, so the points are seen as separate movements; the direction of the
    // first step matters to the outcome.
    for (std::size_t i = 1; i < c.path.size(); ++i) {
      hc.pointer_to(px(c.path[i]));
      hc.frame();
    }
    hc.release();
    hc.frame();
    EXPECT_NEAR(sv.scroll.y, c.scroll_y, 1.0f);
    EXPECT_EQ(got, c.item_events);
  }
}

TEST_F(OverlayRouting, JoystickFollowsDragWithinUnitCircleAndRecentres) {
  engine::Object& stick = h.create("stick");
  ui_test::add_control(stick, {200.0f, 200.0f}, {200.0f, 200.0f});
  auto& js = stick.add_component<engine::ui::Joystick>();
  js.radius = 80.0f;
  engine::Object& knob = h.create("knob", &stick);
  // The knob is not handed to the joystick anywhere: being a child with a Rect is enough for its
  // offset to be moved.
  auto& kr = knob.add_component<engine::ui::Rect>();
  kr.size = {60.0f, 60.0f};
  kr.raycast_target = false;
  h.frame();

  h.pointer_to(px({240.0f, 200.0f}));
  h.press();
  h.frame();
  // The press alone sets the value, without a drag: 40 points right of the centre over a radius of
  // 80 gives 0.5.
  EXPECT_NEAR(js.horizontal(), 0.5f, 1e-3f);
  EXPECT_NEAR(js.vertical(), 0.0f, 1e-3f);
  h.pointer_to(px({200.0f, 400.0f}));  // far above: clamped to the rim
  h.frame();
  EXPECT_NEAR(js.horizontal(), 0.0f, 1e-3f);
  EXPECT_NEAR(js.vertical(), 1.0f, 1e-3f);
  EXPECT_NEAR(kr.offset.y, 80.0f, 1e-2f);
  h.pointer_to(px({250.0f, 160.0f}));
  h.frame();
  // The offset (50, -40) is about 64 long, inside the radius of 80, so it is divided by the radius
  // without being clamped.
  EXPECT_NEAR(js.horizontal(), 50.0f / 80.0f, 1e-3f);
  EXPECT_NEAR(js.vertical(), -40.0f / 80.0f, 1e-3f);
  h.release();
  h.frame();
  // Compared exactly, not within a tolerance: a tiny remainder after the release would leave the
  // stick slightly pushed.
  EXPECT_EQ(js.horizontal(), 0.0f);
  EXPECT_EQ(js.vertical(), 0.0f);
  EXPECT_EQ(kr.offset, Vec2{});
}

TEST_F(OverlayRouting, SecondTouchPressesItsOwnControl) {
  engine::Object& stick = h.create("stick");
  ui_test::add_control(stick, {200.0f, 200.0f}, {200.0f, 200.0f});
  auto& js = stick.add_component<engine::ui::Joystick>();
  engine::Object& jump = h.create("jump");
  ui_test::add_control(jump, {1100.0f, 200.0f}, {150.0f, 150.0f});
  auto& button = jump.add_component<engine::ui::Button>();
  int clicks = 0;
  button.add_listener([&] { ++clicks; });
  h.frame();

  // The finger goes down 50 points right of the stick's centre and does not move again, so the
  // horizontal value must hold through the second finger's press and release.
  h.touch(1, engine::TouchPhase::Began, px({250.0f, 200.0f}));
  h.frame();
  h.touch(2, engine::TouchPhase::Began, px({1100.0f, 200.0f}));
  h.frame();
  EXPECT_TRUE(button.is_pressed());
  EXPECT_GT(js.horizontal(), 0.5f);
  h.touch(2, engine::TouchPhase::Ended, px({1100.0f, 200.0f}));
  h.frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(js.horizontal(), 0.5f);  // the stick is still held
  h.touch(1, engine::TouchPhase::Ended, px({250.0f, 200.0f}));
  h.frame();
  EXPECT_EQ(js.horizontal(), 0.0f);
}

// Fingers that come and go in any order each keep the control they pressed: a finger that
// lifts takes nothing from the others, and one that comes later gets a state of its own.
TEST_F(OverlayRouting, FingersKeepTheirOwnControlsWhileOthersComeAndGo) {
  engine::Object& stick = h.create("stick");
  ui_test::add_control(stick, {200.0f, 200.0f}, {200.0f, 200.0f});
  auto& js = stick.add_component<engine::ui::Joystick>();
  const float xs[] = {600.0f, 800.0f, 1000.0f};
  std::vector<engine::ui::Button*> buttons;
  int clicks[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    engine::Object& b = h.create("button" + std::to_string(i));
    ui_test::add_control(b, {xs[i], 400.0f}, {120.0f, 120.0f});
    buttons.push_back(&b.add_component<engine::ui::Button>());
    // The index is captured by value because the loop variable is gone by the time a listener
    // runs, while clicks outlives the loop and can be a reference.
    buttons.back()->add_listener([&clicks, i] { ++clicks[i]; });
  }
  h.frame();
  h.touch(1, engine::TouchPhase::Began, px({250.0f, 200.0f}));  // the pointer: the stick
  // Three fingers go down before the same frame, so several presses have to be handled at once,
  // each on its own button.
  for (int i = 0; i < 3; ++i) h.touch(10 + i, engine::TouchPhase::Began, px({xs[i], 400.0f}));
  h.frame();
  for (auto* b : buttons) EXPECT_TRUE(b->is_pressed());

  // The middle finger lifts, a new one presses the same button, the others move a little.
  struct Step {
    int id;
    engine::TouchPhase phase;
    // Index into xs, which gives the position of the touch, whether the finger begins, moves or
    // ends there.
    int button;
    std::array<int, 3> clicks_after;
  };
  // Finger 11 leaves the middle button with one click. Finger 20 then presses that button while 10
  // and 12 are still down, and its release at the end makes the count 2. Presses and moves change
  // no count.
  const Step steps[] = {
      {11, engine::TouchPhase::Ended, 1, {0, 1, 0}}, {12, engine::TouchPhase::Moved, 2, {0, 1, 0}},
      {20, engine::TouchPhase::Began, 1, {0, 1, 0}}, {10, engine::TouchPhase::Ended, 0, {1, 1, 0}},
      {12, engine::TouchPhase::Ended, 2, {1, 1, 1}}, {20, engine::TouchPhase::Ended, 1, {1, 2, 1}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("finger " + std::to_string(s.id));
    // Three points keep the finger well within the button's half width of 60, so the button stays
    // pressed and clicks when finger 12 ends.
    const float dx = s.phase == engine::TouchPhase::Moved ? 3.0f : 0.0f;
    h.touch(s.id, s.phase, px({xs[s.button] + dx, 400.0f}));
    h.frame();
    EXPECT_EQ((std::array<int, 3>{clicks[0], clicks[1], clicks[2]}), s.clicks_after);
    EXPECT_GT(js.horizontal(), 0.5f);  // the stick is held throughout
  }
  for (auto* b : buttons) EXPECT_FALSE(b->is_pressed());
}
