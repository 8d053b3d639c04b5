// Rope drawing: start distance, length rule, collider corners, the joint to the start item,
// remove buttons, removing and clearing.
#include <cmath>

#include "rope_fixture.h"

using engine::Vec2;

namespace {

// Each axis is compared on its own, so a point may be off by eps in x and in y at once. The tight
// default suits points set directly; checks on bodies moved by physics pass 0.02.
void expect_near(Vec2 a, Vec2 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

using RopeDrawing = RopeScene;

// The two drags bracket the start distance: 0.15 from the press is still too short, 0.25 is
// enough. Between them the test fixes where the line's points lie and which drawer flags are reset
// after the release.
TEST_F(RopeDrawing, ALineBeginsOnlyAfterThePointerMovedTheStartDistance) {
  item& crate = box("crate", {0.0f, 0.0f});
  cc->Change_Game_State(3);
  h.frame();
  press_at({0.0f, 0.0f});
  // The fixture sets can_draw to false during setup, so true here can only come from the press on
  // the crate in state 3.
  EXPECT_TRUE(drawer->can_draw);
  drag_to({0.15f, 0.0f});
  EXPECT_FALSE(drawer->line_started);
  EXPECT_EQ(ropes_in_scene(), 0);
  drag_to({0.25f, 0.0f});
  ASSERT_TRUE(drawer->line_started);
  rope_line* line = drawer->selected_line.get();
  ASSERT_NE(line, nullptr);
  // Both points where the pointer was when it passed the distance, not at the press.
  expect_near(line->point(0), {0.25f, 0.0f});
  expect_near(line->point(1), {0.25f, 0.0f});
  drag_to({2.0f, 1.0f});
  // Once the line has begun, only point 1 follows the pointer; point 0 stays where it started.
  expect_near(line->point(0), {0.25f, 0.0f});
  expect_near(line->point(1), {2.0f, 1.0f});
  release();
  // From (0.25, 0) to (2, 1) the line is about 2.02 long, well over the minimum, so the release
  // keeps it.
  ASSERT_EQ(drawer->ropes_.size(), 1u);
  EXPECT_FALSE(drawer->can_draw);
  EXPECT_FALSE(drawer->line_started);
  EXPECT_FALSE(drawer->line_drawing);
  // The start item is still remembered after the rope is finished, while the three drawing flags
  // are cleared.
  EXPECT_TRUE(drawer->tmp_Start_object == &crate);
}

TEST_F(RopeDrawing, APressAndReleaseWithoutMovingMakesNoLine) {
  box("crate", {0.0f, 0.0f});
  cc->Change_Game_State(3);
  // The one drag point is about 0.14 from the press, below the start distance, so no line is ever
  // begun.
  stroke({0.0f, 0.0f}, {{0.1f, 0.1f}});
  h.frame();
  EXPECT_EQ(ropes_in_scene(), 0);
  EXPECT_TRUE(drawer->ropes_.empty());
}

// Calls the drawer directly instead of moving the pointer, so that the length is exact and the
// start distance plays no part.
TEST_F(RopeDrawing, OnlyLinesLongerThanTheMinimumBecomeRopes) {
  item& crate = box("crate", {0.0f, 0.0f});
  h.frame();
  struct Case {
    float length;
    bool kept;
  };
  // The limit itself is excluded: 0.5 is dropped and 0.51 is kept. Running from x = 1 to x = 1.5
  // keeps the boundary case exact in floating point.
  const Case cases[] = {{0.5f, false}, {0.51f, true}, {0.3f, false}, {3.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    drawer->ropes_.clear();
    drawer->tmp_Start_object = &crate;
    drawer->Start_Line({1.0f, 0.0f});
    rope_line* line = drawer->selected_line.get();
    ASSERT_NE(line, nullptr);
    line->set_point(1, {1.0f + c.length, 0.0f});
    // The Ref empties itself when the line is destroyed, so it can be tested after the frame
    // below, when the plain pointer may no longer be used.
    engine::Ref<rope_line> ref(line);
    drawer->End_Draw(&crate);
    h.frame();
    EXPECT_EQ(drawer->ropes_.size(), c.kept ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(ref), c.kept);
    EXPECT_FALSE(drawer->line_started);
    EXPECT_FALSE(drawer->selected_line);
    // A kept rope is removed here so that the next case starts without a rope still fixed to the
    // crate.
    if (c.kept) drawer->Delete_All_ropes();
    h.frame();
  }
}

TEST_F(RopeDrawing, ALineWithoutAStartItemIsThrownAway) {
  // Armed from elsewhere: a drag over empty scene in the rope state.
  cc->Change_Game_State(3);
  // Set by hand because there is no item under the press to arm the drawer.
  drawer->can_draw = true;
  // The line runs from x = 0.3 to x = 2, a length of 1.7, so it is the absent start item and not
  // the length rule that throws it away.
  stroke({0.0f, 0.0f}, {{0.3f, 0.0f}, {2.0f, 0.0f}});
  h.frame();
  EXPECT_EQ(ropes_in_scene(), 0);
  EXPECT_TRUE(drawer->ropes_.empty());
  EXPECT_FALSE(drawer->line_started);

  // A start item deleted while the line is drawn counts as absent too.
  item& crate = box("crate", {0.0f, 0.0f});
  h.frame();
  press_at({0.0f, 0.0f});
  drag_to({0.3f, 0.0f});
  drag_to({2.0f, 0.0f});
  // The crate goes after the line has begun but before the release, so the drawer must notice at
  // the end of the stroke that its start item has died.
  engine::destroy(crate.object());
  h.frame();
  release();
  h.frame();
  EXPECT_EQ(ropes_in_scene(), 0);
  // A second end (the drawer's own release check after the controller's) is harmless.
  drawer->drawing_Ended();
  drawer->End_Draw(nullptr);
  EXPECT_TRUE(drawer->ropes_.empty());
}

// Corners come in the order p0 plus offset, p1 plus offset, p1 minus offset, p0 minus offset. The
// offset is the line's normal at half the width, turned to point up, or towards -x for a vertical
// line, whichever way the line was drawn.
TEST(RopeCollider, CornersFollowTheLineOnBothSidesAtHalfTheWidth) {
  struct Case {
    Vec2 p0, p1;
    float width;
    Vec2 c[4];
  };
  // In the last case the line (3, 4) has length 5 and direction (0.6, 0.8). Its upward normal
  // (-0.8, 0.6) times half the width, 0.5, gives the offset (-0.4, 0.3), so the first corner is
  // (-0.4, 0.3) and the second (2.6, 4.3).
  const Case cases[] = {
      {{0, 0}, {2, 0}, 0.2f, {{0, 0.1f}, {2, 0.1f}, {2, -0.1f}, {0, -0.1f}}},
      {{0, 0}, {0, 2}, 0.2f, {{-0.1f, 0}, {-0.1f, 2}, {0.1f, 2}, {0.1f, 0}}},
      {{0, 2}, {0, 0}, 0.2f, {{-0.1f, 2}, {-0.1f, 0}, {0.1f, 0}, {0.1f, 2}}},
      // Drawn right to left: the offset still points up.
      {{2, 0}, {0, 0}, 0.4f, {{2, 0.2f}, {0, 0.2f}, {0, -0.2f}, {2, -0.2f}}},
      {{0, 0}, {3, 4}, 1.0f, {{-0.4f, 0.3f}, {2.6f, 4.3f}, {3.4f, 3.7f}, {0.4f, -0.3f}}},
  };
  for (const Case& c : cases) {
    auto got = LineDrawer::CalculateColliderPoints(c.p0, c.p1, c.width);
    for (int i = 0; i < 4; ++i) expect_near(got[static_cast<std::size_t>(i)], c.c[i], 1e-5f);
  }
  // Almost vertical: no blow-up from the slope.
  auto steep = LineDrawer::CalculateColliderPoints({0, 0}, {1e-30f, 2}, 0.2f);
  // Corners 0 and 3 are the two sides of the same end, so their distance must be the full width.
  EXPECT_NEAR(engine::distance(steep[0], steep[3]), 0.2f, 1e-5f);
}

TEST_F(RopeDrawing, AFinishedRopeHasItsColliderOnTheLineAndIsFixedToTheStartItem) {
  item& crate = box("crate", {0.0f, 0.0f});
  item& other = box("other", {5.0f, 0.0f});
  h.frame();
  cc->Change_Game_State(3);
  rope_line* rope = rope_from({0.0f, 0.0f}, {0.0f, 3.0f});
  ASSERT_NE(rope, nullptr);
  // rope_from first drags 0.3 along the way, which is where the line begins; hence point 0 is at y
  // = 0.3 and not at the crate's centre.
  const Vec2 p0 = rope->point(0), p1 = rope->point(1);
  expect_near(p0, {0.0f, 0.3f});
  expect_near(p1, {0.0f, 3.0f});
  engine::PolygonCollider* coll = rope->coll.get();
  ASSERT_NE(coll, nullptr);
  EXPECT_TRUE(coll->enabled());
  // The collider path is in the rope's local space, so each point is taken to world space before
  // it is compared with the computed corners.
  const auto corners = LineDrawer::CalculateColliderPoints(p0, p1, kWidth);
  ASSERT_EQ(coll->path().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    expect_near(rope->object().transform_point(coll->path()[i]), corners[i]);

  ASSERT_NE(rope->rb.get(), nullptr);
  EXPECT_EQ(rope->rb->body_type(), engine::BodyType::Dynamic);
  EXPECT_EQ(rope->rb->constraints(), engine::kFreezeNone);
  engine::FixedJoint* joint = rope->connected_Joint.get();
  ASSERT_NE(joint, nullptr);
  // The joint component lives on the start item and names the rope as its connected body. Code
  // that removes a rope therefore has to clean up on the item too.
  EXPECT_EQ(&joint->object(), &crate.object());
  EXPECT_TRUE(joint->connected_body == rope->rb.get());
  EXPECT_TRUE(rope->controller == drawer);

  // Its body holds the collider where the line is, all along it.
  h.frame();
  // The heights lie between the rope's ends at 0.3 and 3, and above the crate's top edge at 0.5,
  // so nothing but the rope can answer.
  for (float y : {0.8f, 1.6f, 2.8f})
    EXPECT_EQ(h.runtime().physics().overlap_point({0.0f, y}), coll) << y;

  // The rope passes through its start item but not through others.
  auto* crate_coll = crate.object().get_component<engine::Collider>();
  auto* other_coll = other.object().get_component<engine::Collider>();
  EXPECT_TRUE(h.runtime().physics().is_ignoring(*coll, *crate_coll));
  EXPECT_FALSE(h.runtime().physics().is_ignoring(*coll, *other_coll));

  // The rope goes where its start item goes, keeping its place and angle on it.
  crate.rb->set_body_type(engine::BodyType::Kinematic);
  // At 0.02 seconds a frame, 25 frames at speed 2 carry the crate about 1 unit. It began at the
  // origin, so its position is also the shift expected of both rope ends.
  crate.rb->set_velocity({2.0f, 0.0f});
  h.frame(25);
  const Vec2 moved = crate.object().position();
  EXPECT_GT(moved.x, 0.5f);
  expect_near(rope->point(0), p0 + moved, 0.02f);
  expect_near(rope->point(1), p1 + moved, 0.02f);
  // The remove button sits at the rope's middle.
  ASSERT_NE(rope->removeImg.get(), nullptr);
  expect_near(rope->removeImg->position(), (rope->point(0) + rope->point(1)) * 0.5f, 0.02f);
}

TEST_F(RopeDrawing, TheRopeCanBeGrabbedAndThrownLikeAnyItem) {
  item& crate = box("crate", {0.0f, 0.0f});
  h.frame();
  cc->Change_Game_State(3);
  rope_line* rope = rope_from({0.0f, 0.0f}, {3.0f, 0.0f});
  ASSERT_NE(rope, nullptr);
  cc->Change_Game_State(cam_controll::MOVE_STATE);
  h.frame();
  // This point is on the rope, which spans x = 0.3 to 3, and clear of the crate, which ends at
  // 0.5.
  press_at({2.0f, 0.0f});
  EXPECT_TRUE(cc->selected_Item == rope);
  drag_to({2.0f, 1.0f});
  drag_to({2.0f, 2.0f});
  h.frame(5);
  EXPECT_GT(rope->point(1).y, 0.5f);
  // Neither body has gravity and only the rope is held, so the crate can rise only through the
  // joint.
  EXPECT_GT(crate.object().position().y, 0.5f) << "the crate hangs on the rope";
  release();
}

using RopeRemoving = RopeScene;

TEST_F(RopeRemoving, TheRemoveStateShowsEveryRopesButtonAndOtherStatesHideThem) {
  box("a", {0.0f, 0.0f});
  box("b", {0.0f, -3.0f});
  h.frame();
  cc->Change_Game_State(3);
  rope_line* r1 = rope_from({0.0f, 0.0f}, {2.0f, 1.0f});
  rope_line* r2 = rope_from({0.0f, -3.0f}, {-2.0f, -2.0f});
  ASSERT_NE(r1, nullptr);
  ASSERT_NE(r2, nullptr);
  EXPECT_FALSE(r1->removeImg->active_self());
  struct Step {
    int tool;
    bool shown;
  };
  for (const Step& s : {Step{2, true}, Step{0, false}, Step{2, true}, Step{4, false}}) {
    SCOPED_TRACE(s.tool);
    cc->Change_Game_State(s.tool);
    // Checked with no frame in between: changing the state has to switch the buttons at once.
    EXPECT_EQ(r1->removeImg->active_self(), s.shown);
    EXPECT_EQ(r2->removeImg->active_self(), s.shown);
  }
}

TEST_F(RopeRemoving, RemovingARopeFreesItsStartItemInEveryWay) {
  item& crate = box("crate", {0.0f, 0.0f});
  h.frame();
  enum class Way { RemoveLine, PressInRemoveState, ItemMenuDelete };
  for (Way way : {Way::RemoveLine, Way::PressInRemoveState, Way::ItemMenuDelete}) {
    SCOPED_TRACE(static_cast<int>(way));
    // The ways below leave the controller in different states, so each round goes back to the rope
    // state before drawing.
    cc->Change_Game_State(3);
    rope_line* rope = rope_from({0.0f, 0.0f}, {2.0f, 0.0f});
    ASSERT_NE(rope, nullptr);
    engine::Ref<engine::FixedJoint> joint = rope->connected_Joint;
    engine::Ref<rope_line> ref(rope);
    switch (way) {
      case Way::RemoveLine:
        rope->Remove_Line();
        break;
      case Way::PressInRemoveState:
        cc->Change_Game_State(cam_controll::REMOVE_STATE);
        h.frame();
        // Presses 0.3 short of the far end, at x = 1.7, which is on the rope and away from the
        // crate.
        press_at(rope->point(1) - Vec2{0.3f, 0.0f});
        release();
        break;
      case Way::ItemMenuDelete:
        cc->Change_Game_State(cam_controll::MOVE_STATE);
        cc->set_Selected_item(rope);
        cc->item_Delete();
        break;
    }
    h.frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(joint);
    EXPECT_TRUE(drawer->ropes_.empty());
    // The crate is reused for each round, so a joint left behind by one way of removing would show
    // here.
    EXPECT_TRUE(crate.object().get_components<engine::FixedJoint>().empty());
    EXPECT_FALSE(crate.object().is_destroying());
  }
}

TEST_F(RopeRemoving, ClearingRemovesEveryRopeAndLeavesTheItems) {
  item& a = box("a", {0.0f, 0.0f});
  box("b", {0.0f, -3.0f});
  h.frame();
  cc->Change_Game_State(3);
  ASSERT_NE(rope_from({0.0f, 0.0f}, {2.0f, 1.0f}), nullptr);
  ASSERT_NE(rope_from({0.0f, -3.0f}, {-2.0f, -2.0f}), nullptr);
  ASSERT_NE(rope_from({0.0f, 0.0f}, {-2.0f, 2.0f}), nullptr);
  EXPECT_EQ(drawer->ropes_.size(), 3u);
  // Two of the three ropes start at a, and each adds its own joint to it.
  EXPECT_EQ(a.object().get_components<engine::FixedJoint>().size(), 2u);
  // A rope that went by other means leaves a dead entry that the clear skips.
  engine::destroy(drawer->ropes_[1]->object());
  h.frame();
  side->Clear_Evrything();  // asks again
  side->Clear_Evrything();
  h.frame();
  EXPECT_TRUE(drawer->ropes_.empty());
  EXPECT_EQ(ropes_in_scene(), 0);
  EXPECT_FALSE(a.object().is_destroying());
}

TEST_F(RopeDrawing, AMissingTemplateLogsOnceAndDrawsNothing) {
  box("crate", {0.0f, 0.0f});
  h.frame();
  // State 3 draws with type 0, so state 7 asks for type 4, while the fixture registers a single
  // template at index 0.
  cc->Change_Game_State(7);  // rope type 4: no such template
  h.clear_log();
  // All three drag points are past the start distance, so a drawer that retried on each frame
  // would log more than once.
  stroke({0.0f, 0.0f}, {{0.3f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}});
  EXPECT_EQ(h.log_count("no rope template"), 1);
  EXPECT_EQ(ropes_in_scene(), 0);
}
