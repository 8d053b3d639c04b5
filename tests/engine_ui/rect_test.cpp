// Placement of controls in overlay units and their scaling to the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/runtime/runtime.h"
#include "ui_test_util.h"

using engine::Vec2;
using engine::testing::Harness;

namespace {

// One row of the placement table. The rows are filled by position, so a change in the order of the
// members must be made in each row too.
struct PlaceCase {
  // Becomes part of the test's name, so it must be unique and may hold only letters, digits and
  // underscores.
  const char* name;
  int screen_w, screen_h;
  Vec2 anchor, pivot, offset;
  Vec2 expected_screen;  // pivot in screen pixels
};

class RectPlacement : public ::testing::TestWithParam<PlaceCase> {};

// The default tolerance takes up float rounding from the scaling steps.
void expect_near(Vec2 a, Vec2 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace

TEST_P(RectPlacement, PivotLandsWhereAnchorAndScaleSay) {
  const PlaceCase& c = GetParam();
  Harness h;
  h.runtime().screen_width = c.screen_w;
  h.runtime().screen_height = c.screen_h;
  engine::Object& o = h.create("control");
  auto& r = o.add_component<engine::ui::Rect>();
  r.anchor = c.anchor;
  r.pivot = c.pivot;
  r.offset = c.offset;
  // The size must not matter here: against the screen, the pivot's place depends on anchor, offset
  // and scale.
  r.size = {100.0f, 50.0f};
  expect_near(r.screen_position(), c.expected_screen);

  // The overlay mapping is its own inverse, and set_screen_position puts the pivot back.
  auto& ov = h.runtime().overlay();
  // Anchor and scale differ from case to case, so the round trip is checked at each scale and
  // screen shape.
  expect_near(ov.overlay_to_screen(ov.screen_to_overlay({33.0f, 44.0f})), {33.0f, 44.0f});
  r.set_screen_position({33.0f, 44.0f});
  expect_near(r.screen_position(), {33.0f, 44.0f});
}

// The scale is the smaller of width / 1280 and height / 720, and screen y counts down from the
// top. For half_bottom_right it is 0.5: x = 640 - 20 * 0.5 = 630 and y = 360 - 30 * 0.5 = 345. For
// wider_double_height the ratios are 3 and 2, so the scale is 2 and y = 20 * 2 = 40.
INSTANTIATE_TEST_SUITE_P(
    Screens, RectPlacement,
    ::testing::Values(
        PlaceCase{"reference", 1280, 720, {0, 0}, {0, 0}, {10, 20}, {10, 700}},
        PlaceCase{"double", 2560, 1440, {0, 0}, {0, 0}, {10, 20}, {20, 1400}},
        PlaceCase{"half_bottom_right", 640, 360, {1, 0}, {1, 0}, {-20, 30}, {630, 345}},
        // A taller screen keeps the scale and gives the overlay more height: the top-right
        // anchor follows the real corner.
        PlaceCase{"taller_top_right", 1280, 1024, {1, 1}, {1, 1}, {-10, -10}, {1270, 10}},
        PlaceCase{"wider_centre", 1920, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 360}},
        PlaceCase{"wider_double_height", 3840, 1440, {0.5f, 1}, {0.5f, 1}, {0, -20}, {1920, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectNesting, ChildHangsFromParentRectangleAndScale) {
  Harness h;
  engine::Object& p = h.create("parent");
  auto& pr = p.add_component<engine::ui::Rect>();
  // The parent's lower left corner sits at the overlay's centre (640, 360), so its rectangle
  // reaches to (840, 460). The child hangs from that upper right corner.
  pr.anchor = {0.5f, 0.5f};
  pr.pivot = {0.0f, 0.0f};
  pr.size = {200.0f, 100.0f};
  engine::Object& c = h.create("child", &p);
  auto& cr = c.add_component<engine::ui::Rect>();
  cr.anchor = {1.0f, 1.0f};
  cr.size = {20.0f, 10.0f};
  // A plain object between the two does not break the chain.
  engine::Object& mid = h.create("mid", &c);
  engine::Object& g = h.create("grandchild", &mid);
  auto& gr = g.add_component<engine::ui::Rect>();
  gr.anchor = {0.0f, 0.0f};
  gr.pivot = {0.0f, 0.0f};

  EXPECT_EQ(cr.parent_rect(), &pr);
  // The search for a parent rectangle goes up past objects that have no Rect.
  EXPECT_EQ(gr.parent_rect(), &cr);
  EXPECT_EQ(pr.parent_rect(), nullptr);
  // Local position is measured from the parent's pivot, here its lower left corner.
  expect_near(cr.local_position(), {200.0f, 100.0f});
  expect_near(cr.overlay_position(), {840.0f, 460.0f});
  // The child's pivot is at its centre, so its lower left corner is (840 - 10, 460 - 5).
  expect_near(gr.overlay_position(), {830.0f, 455.0f});

  // Scaling the parent's object scales the child's distance from its pivot and its size.
  p.set_local_scale({2.0f, 2.0f});
  // The distance (200, 100) from the parent's pivot doubles: 640 + 400 = 1040 and 360 + 200 = 560.
  // The child's size doubles to 40 x 20 around that point.
  expect_near(cr.overlay_position(), {1040.0f, 560.0f});
  engine::ui::RectArea a = cr.overlay_rect();
  expect_near(a.min, {1020.0f, 550.0f});
  expect_near(a.max, {1060.0f, 570.0f});
  // Screen y is 720 minus overlay y, so this is overlay (1059, 569), just inside the corner (1060,
  // 570). The next point is one unit past the right edge.
  EXPECT_TRUE(cr.contains_screen_point({1059.0f, 720.0f - 569.0f}));
  EXPECT_FALSE(cr.contains_screen_point({1061.0f, 720.0f - 560.0f}));

  // The parent is still scaled by 2, so the setter has to undo that scale as well as the anchor.
  cr.set_screen_position({100.0f, 100.0f});
  expect_near(cr.screen_position(), {100.0f, 100.0f});
  cr.set_local_position({0.0f, 0.0f});
  expect_near(cr.overlay_position(), pr.overlay_position());
}

TEST(RectArea, FollowsPivot) {
  Harness h;
  auto& r = h.create("c").add_component<engine::ui::Rect>();
  r.size = {100.0f, 40.0f};
  r.pivot = {0.25f, 1.0f};
  engine::ui::RectArea a = r.rect();
  // The area is relative to the pivot: min is -pivot * size = (-25, -40), and max is min + size =
  // (75, 0).
  expect_near(a.min, {-25.0f, -40.0f});
  expect_near(a.max, {75.0f, 0.0f});
}

TEST(RectFillParent, CoversTheScreenOrItsParentWhateverTheShape) {
  Harness h;
  h.runtime().screen_width = 2000;  // wider than 16:9: the overlay widens to cover it
  h.runtime().screen_height = 720;
  engine::Object& canvas = h.create("canvas");
  auto& top = canvas.add_component<engine::ui::Rect>();
  // Size, offset and pivot are given values that would misplace the rectangle, to show that
  // fill_parent overrides them.
  top.size = {10.0f, 10.0f};
  top.offset = {300.0f, 0.0f};
  top.pivot = {0.0f, 1.0f};
  top.fill_parent = true;
  const Vec2 overlay = h.runtime().overlay().size();
  // The height ratio of 1 is the smaller one, so the scale is 1 and the overlay is 2000 units wide
  // instead of 1280.
  EXPECT_NEAR(overlay.x, 2000.0f, 1e-3f);
  const engine::ui::RectArea a = top.overlay_rect();
  expect_near(a.min, {0.0f, 0.0f});
  expect_near(a.max, overlay);
  EXPECT_TRUE(top.contains_screen_point({1990.0f, 5.0f}));

  engine::Object& panel = h.create("panel", &canvas);
  auto& mid = panel.add_component<engine::ui::Rect>();
  mid.anchor = {0.0f, 0.0f};
  mid.pivot = {0.0f, 0.0f};
  mid.offset = {100.0f, 50.0f};
  mid.size = {400.0f, 200.0f};
  engine::Object& inner = h.create("inner", &panel);
  auto& fill = inner.add_component<engine::ui::Rect>();
  fill.fill_parent = true;
  const engine::ui::RectArea b = fill.overlay_rect();
  // The inner rectangle takes the panel's area, not the screen's: from (100, 50) to (100 + 400, 50
  // + 200).
  expect_near(b.min, {100.0f, 50.0f});
  expect_near(b.max, {500.0f, 250.0f});
}

namespace {

struct LayoutCase {
  const char* name;
  bool left_handed;
  bool large;
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

}  // namespace

// A control hung from the screen (through a canvas that fills it) is mirrored and grown by
// the layout settings; a control placed by screen position still lands where it is put, and
// its child keeps its place inside it.
TEST_P(RectLayout, PlacedControlsLandWhereTheyAreSetAndChildrenFollow) {
  const LayoutCase& c = GetParam();
  Harness h;
  engine::Object& canvas = h.create("Canvas");
  canvas.add_component<engine::ui::Rect>().fill_parent = true;
  engine::Object& o = h.create("control", &canvas);
  auto& r = o.add_component<engine::ui::Rect>();
  r.anchor = {0.0f, 1.0f};
  r.pivot = {0.0f, 1.0f};
  r.offset = {20.0f, -30.0f};
  r.size = {200.0f, 100.0f};
  engine::Object& child = h.create("child", &o);
  auto& cr = child.add_component<engine::ui::Rect>();
  cr.anchor = {0.0f, 0.0f};
  cr.pivot = {0.0f, 0.0f};
  cr.size = {50.0f, 20.0f};
  ASSERT_TRUE(r.screen_placed());
  ASSERT_FALSE(cr.screen_placed());
  const engine::ui::RectArea before = r.overlay_rect();

  engine::Settings& s = h.runtime().settings();
  s.set(engine::Settings::LeftHanded, c.left_handed ? 1 : 0);
  s.set(engine::Settings::Controls, c.large ? 1 : 0);
  const float k = c.large ? engine::Settings::kLargeControls : 1.0f;
  const engine::ui::RectArea a = r.overlay_rect();
  const float W = h.runtime().overlay().size().x;
  EXPECT_NEAR(a.max.x - a.min.x, 200.0f * k, 1e-3f);
  EXPECT_NEAR(a.max.y, before.max.y - 30.0f * (k - 1.0f), 1e-3f);  // margin grows too
  if (c.left_handed) {
    EXPECT_NEAR(a.max.x, W - 20.0f * k, 1e-3f);
  } else {
    EXPECT_NEAR(a.min.x, 20.0f * k, 1e-3f);
  }
  // The child sits in the bottom-left corner of its parent, grown with it.
  const engine::ui::RectArea ca = cr.overlay_rect();
  expect_near(ca.min, a.min);
  EXPECT_NEAR(ca.max.x - ca.min.x, 50.0f * k, 1e-3f);

  r.set_screen_position({333.0f, 222.0f});
  expect_near(r.screen_position(), {333.0f, 222.0f});
}

INSTANTIATE_TEST_SUITE_P(Settings, RectLayout,
                         ::testing::Values(LayoutCase{"Plain", false, false},
                                           LayoutCase{"LeftHanded", true, false},
                                           LayoutCase{"Large", false, true},
                                           LayoutCase{"LeftHandedLarge", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });
// A notched phone at 844x390 CSS px: 47 px at each side, 21 px at the bottom.
TEST(RectSafeArea, ControlsKeepClearOfTheInsetsAndCoveringControlsDoNot) {
  Harness h;
  h.runtime().screen_width = 844;
  h.runtime().screen_height = 390;
  auto& ov = h.runtime().overlay();
  ov.safe_insets = {47.0f, 0.0f, 47.0f, 21.0f};
  auto screen_box = [&](const engine::ui::Rect& r) {
    engine::ui::RectArea a = r.overlay_rect();
    Vec2 tl = ov.overlay_to_screen({a.min.x, a.max.y}),
         br = ov.overlay_to_screen({a.max.x, a.min.y});
    return engine::ui::RectArea{tl, br};
  };
  auto corner = [&](const std::string& name, engine::Object* parent, Vec2 at) -> engine::ui::Rect& {
    engine::Object& o = h.create(name, parent);
    auto& r = o.add_component<engine::ui::Rect>();
    r.anchor = r.pivot = at;
    r.size = {80.0f, 80.0f};
    return r;
  };
  engine::Object& canvas = h.create("canvas");
  auto& canvas_rect = canvas.add_component<engine::ui::Rect>();
  canvas_rect.fill_parent = true;
  engine::Object& page = h.create("page", &canvas);
  auto& page_rect = page.add_component<engine::ui::Rect>();
  page_rect.fill_parent = true;

  struct Case {
    const char* name;
    engine::Object* parent;
    Vec2 at;
    Vec2 expected_corner;  // the control's screen corner at its anchor's corner
  };
  const Case cases[] = {
      {"top level, bottom left", nullptr, {0, 0}, {47, 369}},
      {"top level, top right", nullptr, {1, 1}, {797, 0}},
      {"on the covering canvas, bottom right", &canvas, {1, 0}, {797, 369}},
      {"on a page covering the canvas, top left", &page, {0, 1}, {47, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ui::Rect& r = corner(c.name, c.parent, c.at);
    engine::ui::RectArea box = screen_box(r);
    const Vec2 got{c.at.x == 0 ? box.min.x : box.max.x, c.at.y == 0 ? box.max.y : box.min.y};
    EXPECT_NEAR(got.x, c.expected_corner.x, 0.01f);
    EXPECT_NEAR(got.y, c.expected_corner.y, 0.01f);
  }
  // The covering controls still reach every edge: the scene is drawn and touched there.
  for (const engine::ui::Rect* r : {&canvas_rect, &page_rect}) {
    engine::ui::RectArea box = screen_box(*r);
    EXPECT_NEAR(box.min.x, 0.0f, 0.01f);
    EXPECT_NEAR(box.min.y, 0.0f, 0.01f);
    EXPECT_NEAR(box.max.x, 844.0f, 0.01f);
    EXPECT_NEAR(box.max.y, 390.0f, 0.01f);
  }
  // Insets wider than the screen squeeze the area to nothing, never turn it inside out.
  ov.safe_insets = {600.0f, 0.0f, 600.0f, 0.0f};
  engine::ui::RectArea a = ov.safe_area();
  EXPECT_LE(a.min.x, a.max.x);
}

TEST(RectText, NoTextIsSetBelowTheOverlaysSmallestSize) {
  Harness h;
  h.runtime().screen_width = 844;
  h.runtime().screen_height = 390;
  auto& ov = h.runtime().overlay();
  engine::Object& o = h.create("caption");
  auto& r = o.add_component<engine::ui::Rect>();
  r.size = {100.0f, 30.0f};
  auto& label = o.add_component<engine::ui::Label>();
  label.text = "Boots";
  struct Case {
    float font_size, min_px, expected_px;
  };
  // 844x390 shows the 1280x720 overlay at 390/720 of its size.
  const Case cases[] = {{16.0f, 0.0f, 16.0f * 390.0f / 720.0f},
                        {16.0f, 12.0f, 12.0f},
                        {48.0f, 12.0f, 48.0f * 390.0f / 720.0f}};
  for (const Case& c : cases) {
    label.font_size = c.font_size;
    ov.min_text_px = c.min_px;
    std::vector<engine::ScreenItem> items;
    ov.screen_items(items);
    auto it = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.has_text; });
    ASSERT_NE(it, items.end());
    EXPECT_NEAR(it->font_px, c.expected_px, 1e-3f) << c.font_size << " " << c.min_px;
  }
}

// A side bar 8 units clear of the top and bottom: 704 tall on the reference screen, shorter
// where a phone's home bar takes the bottom of the screen.
TEST(RectFillHeight, TakesTheParentsHeightLessTheMargin) {
  Harness h;
  h.runtime().screen_width = 844;
  h.runtime().screen_height = 390;
  auto& ov = h.runtime().overlay();
  engine::Object& bar = h.create("bar");
  auto& r = bar.add_component<engine::ui::Rect>();
  r.anchor = r.pivot = {0.0f, 1.0f};
  r.offset = {8.0f, -8.0f};
  r.size = {252.0f, 50.0f};
  r.fill_height = true;
  r.height_margin = 16.0f;
  struct Case {
    float bottom_inset_px, expected_height;
  };
  // 390 px show 720 units: 21 px are 38.77 units.
  const Case cases[] = {{0.0f, 704.0f}, {21.0f, 720.0f - 21.0f * 720.0f / 390.0f - 16.0f}};
  for (const Case& c : cases) {
    ov.safe_insets.bottom = c.bottom_inset_px;
    engine::ui::RectArea a = r.overlay_rect();
    EXPECT_NEAR(a.max.y - a.min.y, c.expected_height, 1e-2f);
    EXPECT_NEAR(a.max.y, 712.0f, 1e-2f);  // the top stays put
    EXPECT_NEAR(a.max.x - a.min.x, 252.0f, 1e-3f);
  }
}

// Laid out for fingers, a control of the smallest touch size is a finger wide on every phone,
// the control-size setting grows it further, a menu laid out as a whole keeps its size, and
// a bar as tall as the screen still fits it from top to bottom.
TEST(RectTouch, ScreenControlsGrowToAFingerOnEveryScreen) {
  struct Case {
    const char* name;
    int w, h;
    float min_touch_px;
    bool large;
    float expected_px;  // the screen width of a kTouchUnits control
  };
  constexpr float kUnit = engine::ui::Overlay::kTouchUnits;
  const Case cases[] = {
      {"phone 844x390", 844, 390, 44.0f, false, 44.0f},
      {"phone 667x375", 667, 375, 44.0f, false, 44.0f},
      {"phone held upright", 390, 844, 44.0f, false, 44.0f},
      {"large controls on a phone", 844, 390, 44.0f, true, 44.0f * 1.25f},
      // A screen where the layout is a finger wide already keeps it.
      {"touch desktop 1280x720", 1280, 720, 44.0f, false, kUnit},
      {"mouse on a phone-sized window", 844, 390, 0.0f, false, kUnit * 390.0f / 720.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.runtime().screen_width = c.w;
    h.runtime().screen_height = c.h;
    auto& ov = h.runtime().overlay();
    ov.min_touch_px = c.min_touch_px;
    h.runtime().settings().set(engine::Settings::Controls, c.large ? 1 : 0);
    EXPECT_EQ(engine::ui::current_touch_layout(), c.min_touch_px > 0.0f);

    engine::Object& canvas = h.create("Canvas");
    canvas.add_component<engine::ui::Rect>().fill_parent = true;
    auto& button = h.create("button", &canvas).add_component<engine::ui::Rect>();
    button.anchor = button.pivot = {1.0f, 1.0f};
    button.offset = {-20.0f, -20.0f};
    button.size = {kUnit, kUnit};
    auto px = [&](const engine::ui::Rect& r) {
      const engine::ui::RectArea a = r.overlay_rect();
      return ov.overlay_to_screen(a.max) - ov.overlay_to_screen(a.min);
    };
    EXPECT_NEAR(px(button).x, c.expected_px, 1e-2f);
    EXPECT_NEAR(-px(button).y, c.expected_px, 1e-2f);
    // Its margin from the corner grows with it, so that it stays clear of the edge.
    EXPECT_NEAR(ov.overlay_to_screen(button.overlay_rect().max).x,
                static_cast<float>(c.w) - 20.0f * c.expected_px / kUnit, 1e-2f);

    // A menu screen laid out as a whole is left as built.
    engine::Object& menu = h.create("Menu");
    auto& menu_rect = menu.add_component<engine::ui::Rect>();
    menu_rect.fill_parent = true;
    menu_rect.follows_layout = false;
    auto& item = h.create("item", &menu).add_component<engine::ui::Rect>();
    item.size = {kUnit, kUnit};
    EXPECT_NEAR(px(item).x, kUnit * ov.scale(), 1e-2f);

    // A side bar 8 units clear of the top and bottom stays on the screen however it grows.
    auto& bar = h.create("bar", &canvas).add_component<engine::ui::Rect>();
    bar.anchor = bar.pivot = {0.0f, 1.0f};
    bar.offset = {8.0f, -8.0f};
    bar.size = {252.0f, 704.0f};
    bar.fill_height = true;
    bar.height_margin = 16.0f;
    // Its margins grow as it does: as far from the bottom as from the top, and both clear.
    const engine::ui::RectArea a = bar.overlay_rect();
    const float bar_k = (a.max.x - a.min.x) / 252.0f;
    EXPECT_GE(bar_k, c.min_touch_px > 0.0f ? ov.touch_scale() - 1e-4f : 1.0f);
    EXPECT_NEAR(a.max.y, ov.size().y - 8.0f * bar_k, 1e-2f);
    EXPECT_NEAR(a.min.y, 8.0f * bar_k, 1e-2f);
  }
}

// Every setting of the description reaches the control; a bare control has the description's
// defaults.
TEST(RectDef, AControlMadeFromItsDescriptionKeepsEverySetting) {
  Harness h;
  const engine::ui::RectDef d{.anchor = {0.1f, 0.2f},
                              .pivot = {0.3f, 0.4f},
                              .offset = {5.0f, 6.0f},
                              .size = {70.0f, 80.0f},
                              .fill_parent = true,
                              .fill_height = true,
                              .height_margin = 9.0f,
                              .raycast_target = false,
                              .passes_to_scene = true,
                              .sorting_order = 3,
                              .follows_layout = false};
  const auto& r = h.create("made").add_component<engine::ui::Rect>(d);
  expect_near(r.anchor, d.anchor);
  expect_near(r.pivot, d.pivot);
  expect_near(r.offset, d.offset);
  expect_near(r.size, d.size);
  EXPECT_TRUE(r.fill_parent);
  EXPECT_TRUE(r.fill_height);
  EXPECT_EQ(r.height_margin, 9.0f);
  EXPECT_FALSE(r.raycast_target);
  EXPECT_TRUE(r.passes_to_scene);
  EXPECT_EQ(r.sorting_order, 3);
  EXPECT_FALSE(r.follows_layout);

  const engine::ui::RectDef bare;
  const auto& plain = h.create("plain").add_component<engine::ui::Rect>();
  expect_near(plain.anchor, bare.anchor);
  expect_near(plain.pivot, bare.pivot);
  expect_near(plain.size, bare.size);
  EXPECT_EQ(plain.fill_parent, bare.fill_parent);
  EXPECT_EQ(plain.raycast_target, bare.raycast_target);
  EXPECT_EQ(plain.follows_layout, bare.follows_layout);
}
