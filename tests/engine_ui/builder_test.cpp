// Controls made from their definitions: what each kind adds, what takes presses, and that a
// built button clicks through its caption.
#include "engine/ui/builder.h"

#include <gtest/gtest.h>

#include "ui_test_util.h"

using engine::Vec2;
using engine::testing::Harness;
namespace ui = engine::ui;

namespace {

class UiBuilder : public ::testing::Test {
 protected:
  UiBuilder() { h.add_camera({0.0f, 0.0f}, 5.0f); }
  // A 600x400 control without a parent. It lets presses through, so a tap can only be taken by
  // what a test puts on it.
  engine::Object& page() {
    return ui::create_control(h.scene(), nullptr,
                              {.name = "Page", .size = {600.0f, 400.0f}, .raycast = false});
  }
  Harness h;
};

// Anchor, pivot, offset and size all hold different values, with x unlike y, so that swapped
// fields or axes would show.
TEST_F(UiBuilder, ControlTakesEveryPlacementField) {
  engine::Object& parent = page();
  engine::Object& c = ui::create_control(h.scene(), &parent,
                                         {.name = "Box",
                                          .anchor = {1.0f, 0.0f},
                                          .pivot = {0.0f, 1.0f},
                                          .offset = {-20.0f, 30.0f},
                                          .size = {80.0f, 40.0f},
                                          .raycast = false});
  EXPECT_EQ(c.name, "Box");
  EXPECT_EQ(c.parent(), &parent);
  const auto* r = c.get_component<ui::Rect>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->anchor, (Vec2{1.0f, 0.0f}));
  EXPECT_EQ(r->pivot, (Vec2{0.0f, 1.0f}));
  EXPECT_EQ(r->offset, (Vec2{-20.0f, 30.0f}));
  EXPECT_EQ(r->size, (Vec2{80.0f, 40.0f}));
  EXPECT_FALSE(r->raycast_target);
}

TEST_F(UiBuilder, LabelsAndImagesNeverTakePresses) {
  engine::Object& parent = page();
  // A definition asking for presses is overruled: text and pictures let them through.
  auto& label = ui::create_label(h.scene(), parent, {.name = "Text", .raycast = true},
                                 {.text = "Hello", .font_size = 30.0f});
  auto& image = ui::create_image(h.scene(), parent, {.name = "Picture", .raycast = true},
                                 {.color = {0.2f, 0.3f, 0.4f, 1.0f}});
  // The flag is read from the Rect beside the label or image, since that is the component that
  // decides whether a control takes presses.
  EXPECT_FALSE(label.object().get_component<ui::Rect>()->raycast_target);
  EXPECT_FALSE(image.object().get_component<ui::Rect>()->raycast_target);
  EXPECT_EQ(label.text, "Hello");
  EXPECT_EQ(label.font_size, 30.0f);
  // Text is white unless told otherwise (the component's own default is black).
  EXPECT_EQ(label.color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(image.color, (engine::Color{0.2f, 0.3f, 0.4f, 1.0f}));
  EXPECT_TRUE(image.texture.empty());
}

TEST_F(UiBuilder, FillingTakesTheParentSizeLessTheInset) {
  engine::Object& parent = page();
  // filling() only returns a definition; nothing is added to the page until it is handed to one of
  // the create functions.
  const ui::ControlDef whole = ui::filling(parent, "Text");
  EXPECT_EQ(whole.name, "Text");
  EXPECT_EQ(whole.size, (Vec2{600.0f, 400.0f}));
  EXPECT_EQ(whole.anchor, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(whole.pivot, (Vec2{0.5f, 0.5f}));
  // The inset is taken off at each side, so twice from each dimension: 600 - 2 * 10 = 580 and 400
  // - 2 * 10 = 380.
  EXPECT_EQ(ui::filling(parent, "Picture", 10.0f).size, (Vec2{580.0f, 380.0f}));
  // An object that is no control has no size to fill: an empty control, not a crash.
  engine::Object& plain = h.create("plain");
  EXPECT_EQ(ui::filling(plain, "Text").size, (Vec2{0.0f, 0.0f}));
}

TEST_F(UiBuilder, ButtonWithCaptionClicksThroughItsText) {
  engine::Object& parent = page();
  int clicks = 0;
  auto& b = ui::create_button(
      h.scene(), parent, {.name = "Play", .offset = {0.0f, -100.0f}, .size = {200.0f, 80.0f}},
      {.color = {0.1f, 0.6f, 0.2f, 1.0f}, .caption = "Play", .font_size = 40.0f, .on_click = [&] {
         ++clicks;
       }});
  EXPECT_EQ(b.normal_color, (engine::Color{0.1f, 0.6f, 0.2f, 1.0f}));
  // The image has the button's colour as soon as it is built, before any frame has run.
  EXPECT_EQ(b.object().get_component<ui::Image>()->color, b.normal_color);
  EXPECT_TRUE(b.object().get_component<ui::Rect>()->raycast_target);
  // The caption is a child named "Text" as large as the button. It covers the whole button, so
  // clicks work only because labels let presses through.
  engine::Object* text = b.object().find_child("Text");
  ASSERT_NE(text, nullptr);
  const auto* label = text->get_component<ui::Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Play");
  EXPECT_EQ(label->font_size, 40.0f);
  EXPECT_EQ(text->get_component<ui::Rect>()->size, (Vec2{200.0f, 80.0f}));

  // The page is centred on the 1280x720 screen; the button 100 units below its centre.
  h.frame();
  // The point is in overlay units with y upwards: the centre is (640, 360) and 360 - 100 = 260.
  // The button covers x 540 to 740 and y 220 to 300, so this tap lands in its middle, on the
  // caption.
  ui_test::tap(h, ui_test::px({640.0f, 260.0f}));
  EXPECT_EQ(clicks, 1);
  // 100 units above the button's top edge: still on the page, which takes no presses, so the count
  // stays at 1.
  ui_test::tap(h, ui_test::px({640.0f, 400.0f}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiBuilder, ButtonWithoutCaptionOrListenerIsABareRectangle) {
  engine::Object& parent = page();
  auto& b = ui::create_button(h.scene(), parent, {.name = "Card"}, {.color = {1, 0, 0, 1}});
  // The text child is made only for a button that has a caption, so code looking for "Text" must
  // expect to find none.
  EXPECT_EQ(b.object().child_count(), 0);
  EXPECT_TRUE(b.on_click.empty());
}

}  // namespace
