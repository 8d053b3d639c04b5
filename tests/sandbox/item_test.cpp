// Pointer handling, throw and freeze of the touchable item base.
#include <cmath>

#include "bodies/JointBehaviour.h"
#include "bodies/mid_chest_Joint.h"
#include "props/crate_item.h"
#include "sandbox_fixture.h"

using engine::Vec2;

namespace {

// Slack for positions and speeds that pass through the physics step or the screen and back.
constexpr float kTol = 1e-3f;

}  // namespace

using ItemPress = SandboxScene;

// A press selects the item in all four states, but only the move state arms a drag. Power and
// remove call the item's operation, seen here through the line that the base class logs.
TEST_F(ItemPress, EachStateDoesItsOperationAndSelects) {
  struct Case {
    int state;
    bool drags;
    const char* log_line;  // nullptr: no state operation
  };
  const Case cases[] = {
      {cam_controll::MOVE_STATE, true, nullptr},
      {cam_controll::POWER_STATE, false, "item activate"},
      {cam_controll::REMOVE_STATE, false, "item delete"},
      {cam_controll::ROPE_STATE, false, nullptr},
  };
  // One item serves all the rows, which works because the base class only logs on delete and does
  // not destroy the object.
  item& it = box("box", {1.0f, 1.0f});
  h.frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    cc->GAME_STATE = c.state;
    // The selection is cleared so that a true below comes from this press and not from the row
    // before.
    cc->an_item_selected = false;
    cc->selected_Item.reset();
    h.clear_log();
    press_at({1.0f, 1.0f});
    EXPECT_EQ(it.can_drag, c.drags);
    EXPECT_TRUE(cc->an_item_selected);
    EXPECT_TRUE(cc->selected_Item == &it);
    // Both log lines are checked in every row, so a state that runs the wrong operation fails too.
    // The null test comes first because a std::string must not be built from a null pointer.
    EXPECT_EQ(h.logged("item activate"), c.log_line && std::string(c.log_line) == "item activate");
    EXPECT_EQ(h.logged("item delete"), c.log_line && std::string(c.log_line) == "item delete");
    release();
  }
}

// The flag blocks the whole press: no drag, no selection, no state operation. The controller's
// can_drag must stay true as well, since an item that refuses the press must not stop the camera's
// panning.
TEST_F(ItemPress, NotMovableIgnoresThePressInEveryState) {
  item& it = box("box", {1.0f, 1.0f});
  it.can_be_moved = false;
  h.frame();
  for (int state : {cam_controll::MOVE_STATE, cam_controll::POWER_STATE, cam_controll::REMOVE_STATE,
                    cam_controll::ROPE_STATE}) {
    SCOPED_TRACE(state);
    cc->GAME_STATE = state;
    h.clear_log();
    press_at({1.0f, 1.0f});
    drag_to({3.0f, 2.0f});
    EXPECT_FALSE(it.can_drag);
    EXPECT_FALSE(it.dragin);
    EXPECT_FALSE(cc->an_item_selected);
    EXPECT_FALSE(static_cast<bool>(cc->selected_Item));
    EXPECT_TRUE(cc->can_drag);
    EXPECT_FALSE(h.logged("item delete"));
    EXPECT_FALSE(h.logged("item activate"));
    release();
    EXPECT_NEAR(it.object().position().x, 1.0f, kTol);
    EXPECT_NEAR(it.object().position().y, 1.0f, kTol);
  }
}

TEST_F(ItemPress, RemoveStateDeletesAPropAndStillSelectsIt) {
  auto& crate = box<crate_item>("crate", {1.0f, 1.0f});
  // A Ref reads empty once its object is destroyed, so it can be tested after the frame; the plain
  // crate reference must not be used from then on.
  engine::Ref<engine::Object> obj(&crate.object());
  h.frame();
  cc->GAME_STATE = cam_controll::REMOVE_STATE;
  h.pointer_to_world({1.0f, 1.0f});
  h.press();
  h.frame();
  EXPECT_TRUE(h.logged("item delete"));
  EXPECT_TRUE(cc->an_item_selected);
  // The selection named the crate; the crate is gone at the end of the frame, so the
  // reference now reads empty and the menu actions skip it.
  EXPECT_FALSE(static_cast<bool>(obj));
  EXPECT_FALSE(static_cast<bool>(cc->selected_Item));
  release();
  cc->item_Freeze();  // no crash on the destroyed selection
  EXPECT_FALSE(cc->an_item_selected);
}

using ItemThrow = SandboxScene;

// With 0 held frames the release follows the press with no frame in between, so no drag event
// comes at all. In the other rounds one frame takes the press and the rest are held.
TEST_F(ItemThrow, PressAndReleaseWithoutMovementThrowsNothing) {
  // Held frames still send drag events; the first one compares against the position taken
  // at the press, so none of these may throw.
  for (int held_frames : {0, 1, 3}) {
    SCOPED_TRACE(held_frames);
    item& it = box("box", {1.0f, 1.0f});
    h.frame();
    // The press is 0.2 off centre on both axes, so a grab offset mistaken for movement would show
    // up as a throw.
    h.pointer_to_world({1.2f, 0.8f});
    h.press();
    if (held_frames > 0) {
      h.frame(held_frames + 1);
      EXPECT_TRUE(it.dragin);
      EXPECT_NEAR((it.current_Pos - it.Prev_Pos).length(), 0.0f, 1e-5f);
    }
    h.release();
    h.frame();
    h.frame();
    EXPECT_FALSE(it.dragin);
    EXPECT_TRUE(cc->can_drag);
    EXPECT_NEAR(it.rb->velocity().length(), 0.0f, kTol);
    EXPECT_NEAR(it.object().position().x, 1.0f, kTol);
    EXPECT_NEAR(it.object().position().y, 1.0f, kTol);
    // The box is removed so that the next round's box does not start on top of it.
    engine::destroy(it.object());
    h.frame();
  }
}

// The offset is taken at the press: (1.2, 0.9) against a box at (1, 1). With the pointer at (3.2,
// 1.9) the box must therefore end at (3.0, 2.0). The controller's can_drag is off only while the
// drag lasts.
TEST_F(ItemThrow, DragMovesTheItemWithTheGrabOffsetAndStopsPanning) {
  item& it = box("box", {1.0f, 1.0f});
  h.frame();
  press_at({1.2f, 0.9f});  // off centre: the item keeps that offset
  drag_to({3.2f, 1.9f});
  EXPECT_TRUE(it.dragin);
  EXPECT_FALSE(cc->can_drag);
  h.frame();  // held still: the move reaches its target in a step
  EXPECT_NEAR(it.object().position().x, 3.0f, 0.01f);
  EXPECT_NEAR(it.object().position().y, 2.0f, 0.01f);
  release();
  EXPECT_FALSE(it.dragin);
  EXPECT_TRUE(cc->can_drag);
}

// Only the end of the drag counts, not the two moves of a whole unit before it. The still frame
// lasts 0.02 s, longer than the 1/60 s that the throw measures, so it fills the measured span.
TEST_F(ItemThrow, HeldStillBeforeReleaseThrowsZero) {
  item& it = box("box", {1.0f, 1.0f});
  h.frame();
  press_at({1.0f, 1.0f});
  drag_to({2.0f, 1.0f});
  drag_to({3.0f, 1.0f});
  h.frame();  // same position once more: the last drag step is zero
  EXPECT_EQ(it.current_Pos, it.Prev_Pos);
  release();
  h.frame();
  EXPECT_NEAR(it.rb->velocity().length(), 0.0f, 0.05f);
}

TEST_F(ItemThrow, ReleaseImpulseGrowsWithTheSquareOfTheLastStep) {
  // d = last drag step; impulse = d * |d| * 100 on a body of mass 2.
  const Vec2 steps[] = {{0.1f, 0.0f}, {0.3f, 0.4f}, {-0.2f, 0.1f}};
  for (Vec2 d : steps) {
    SCOPED_TRACE(d.x * 1000 + d.y);
    item& it = box("box", {0.0f, 0.0f}, 0.0f, 2.0f);
    h.frame();
    // The two positions are set by hand to test the formula without a pointer. For (0.3, 0.4) the
    // length is 0.5, the impulse (15, 20) and the speed (7.5, 10).
    it.current_Pos = d;
    it.Prev_Pos = {};
    it.Apply_dragForce();
    Vec2 expected = d * d.length() * 100.0f / 2.0f;
    EXPECT_NEAR(it.rb->velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(it.rb->velocity().y, expected.y, 1e-3f);
    engine::destroy(it.object());
    h.frame();
  }
}

TEST_F(ItemThrow, ThrowByPointerUsesTheDragStepOfTheLastSixtiethOfASecond) {
  item& it = box("box", {0.0f, 0.0f}, 0.0f, 1.0f);
  h.frame();
  press_at({0.0f, 0.0f});
  drag_to({1.0f, 0.0f});
  drag_to({1.3f, 0.4f});  // last step (0.3, 0.4) in a frame of 0.02 s
  // Read before the release, which rewrites both positions to span 1/60 s.
  Vec2 last = it.current_Pos - it.Prev_Pos;
  EXPECT_NEAR(last.x, 0.3f, 0.01f);
  EXPECT_NEAR(last.y, 0.4f, 0.01f);
  release();
  // The throw measures 1/60 s of that step: (0.25, 0.33), |d| = 0.42.
  Vec2 window = it.current_Pos - it.Prev_Pos;
  // A frame of 0.02 s is 1.2 times 1/60 s, hence the division. The speed is then about (10.4,
  // 13.9); the uncut step would give (15, 20).
  EXPECT_NEAR(window.x, 0.3f / 1.2f, 0.01f);
  EXPECT_NEAR(window.y, 0.4f / 1.2f, 0.01f);
  Vec2 v = it.rb->velocity();
  Vec2 expected = window * window.length() * 100.0f;
  EXPECT_NEAR(v.x, expected.x, 0.3f);
  EXPECT_NEAR(v.y, expected.y, 0.3f);
}

// The impulse grows with the square of the step, so using the step of a single frame would make
// throws weaker as the frame rate rises. Each rate needs a harness with its own frame time, so
// this test builds its scene itself.
TEST(ItemThrowRate, TheThrowIsTheSameAtEveryFrameRate) {
  // The pointer sweeps at 30 units a second for 0.1 s, then lets go. At 60 frames a second
  // the step is 0.5, so the impulse is 0.5 * 0.5 * 100 = 25 on a body of mass 1.
  for (float fps : {30.0f, 60.0f, 120.0f, 144.0f, 240.0f}) {
    SCOPED_TRACE(fps);
    engine::testing::Harness h(1.0f / fps);
    h.add_camera({0.0f, 0.0f}, 5.0f);
    h.create("cam_controll").add_component<cam_controll>();
    engine::Object& o = h.create("box");
    engine::RigidbodyDef def;
    def.gravity_scale = 0.0f;
    auto& body = o.add_component<engine::Rigidbody>(def);
    o.add_component<engine::BoxCollider>(Vec2{1.0f, 1.0f});
    item& it = o.add_component<item>();
    it.rb = &body;
    h.frame();
    h.pointer_to_world({-2.0f, 0.0f});
    h.pointer_to_world({0.0f, 0.0f});
    h.press();
    h.frame();
    // Rounding gives 3, 6, 12, 14 and 24 frames, where a plain cast could lose one to float error.
    // At 144 the sweep ends slightly short, which does no harm because only the speed at the end
    // matters.
    const int frames = static_cast<int>(std::lround(0.1f * fps));
    Vec2 before_last;
    for (int i = 1; i <= frames; ++i) {
      // Saved before the frame moves it on, so after the loop this is the position one drag step
      // before the last.
      before_last = it.current_Pos;
      h.pointer_to_world({30.0f * static_cast<float>(i) / fps, 0.0f});
      h.frame();
    }
    h.release();
    h.frame();
    // At 30 frames a second half of the last 1.0 step is used; at 240 four steps of 0.125 add up
    // to the same 0.5.
    EXPECT_NEAR((it.current_Pos - it.Prev_Pos).x, 0.5f, 1e-3f);
    EXPECT_NEAR((it.current_Pos - it.Prev_Pos).y, 0.0f, 1e-3f);
    // At 60 frames a second it is the last drag step, to the bit.
    if (fps == 60.0f) {
      EXPECT_EQ(it.Prev_Pos, before_last);
    }
  }
}

using ItemFreeze = SandboxScene;

// item_Freeze is a toggle that works through the body's constraints. The height is read after the
// first call because gravity has already acted for a frame, and the box must fall again after the
// second.
TEST_F(ItemFreeze, FreezeHoldsTheBodyAndTwiceReleasesIt) {
  item& it = box("box", {0.0f, 2.0f}, 1.0f);
  h.frame();
  it.item_Freeze();
  const float frozen_y = it.object().position().y;
  EXPECT_TRUE(it.is_Freezed);
  EXPECT_TRUE(it.get_Freezed_State());
  EXPECT_EQ(it.rb->constraints(), static_cast<std::uint32_t>(engine::kFreezeAll));
  h.frame(10);
  EXPECT_NEAR(it.object().position().y, frozen_y, kTol);

  it.item_Freeze();
  EXPECT_FALSE(it.is_Freezed);
  EXPECT_EQ(it.rb->constraints(), static_cast<std::uint32_t>(engine::kFreezeNone));
  h.frame(10);
  EXPECT_LT(it.object().position().y, frozen_y - 0.1f);
}

// Without a body there is nothing to hold, so the flag must not claim a freeze. The throw has to
// cope with the missing body too.
TEST_F(ItemFreeze, WithoutBodyNothingChanges) {
  engine::Object& o = h.create("bare");
  item& it = o.add_component<item>();
  it.item_Freeze();
  EXPECT_FALSE(it.is_Freezed);
  it.Apply_dragForce();  // no body: nothing to push
}

TEST(ItemBase, UnoverriddenOperationsOnlyLog) {
  engine::testing::Harness h;
  engine::Object& o = h.create("bare");
  item& it = o.add_component<item>();
  it.item_Auto();
  it.item_Activate();
  it.item_Delete();
  EXPECT_EQ(h.log_count("Gun Auto"), 1);
  EXPECT_EQ(h.log_count("item activate"), 1);
  EXPECT_EQ(h.log_count("item delete"), 1);
  it.item_DisableColl();
  it.item_Bombed();
  it.item_walk();
  // Even the calls that logged leave the flags down; setting them is up to the derived classes.
  EXPECT_FALSE(it.is_DisableColl || it.is_Activated || it.is_Auto || it.is_Freezed);
  EXPECT_FALSE(it.check_if_belong_to_controller(nullptr));
  EXPECT_FALSE(it.Apply_Clothes(&o, 0, false));
  // The frame gives a queued destruction time to happen, which shows that the base delete requests
  // none.
  h.frame();
  EXPECT_FALSE(o.is_destroying());
}

TEST_F(ItemFreeze, AFrozenItemStaysWhenDraggedAndFollowsAgainOnceUnfrozen) {
  item& it = box("box", {1.0f, 1.0f});
  h.frame();
  it.item_Freeze();
  press_at({1.0f, 1.0f});
  drag_to({3.0f, 2.0f});
  drag_to({4.0f, 2.0f});
  h.frame();
  EXPECT_NEAR(it.object().position().x, 1.0f, 0.01f);
  EXPECT_NEAR(it.object().position().y, 1.0f, 0.01f);
  release();
  // The second call lifts the freeze. The box never left (1, 1), so the same press point grabs it
  // again.
  it.item_Freeze();
  press_at({1.0f, 1.0f});
  drag_to({3.0f, 2.0f});
  h.frame();
  EXPECT_NEAR(it.object().position().x, 3.0f, 0.01f);
  EXPECT_NEAR(it.object().position().y, 2.0f, 0.01f);
  release();
}

namespace {

// The item under drag holds the camera's panning off and normally returns it on release. If it is
// destroyed first, that release never reaches it, so its teardown has to set can_drag back.
template <class T>
void destroy_while_dragging(SandboxScene& s, const char* name) {
  SCOPED_TRACE(name);
  item& it = s.box<T>(name, {1.0f, 1.0f});
  s.h.frame();
  s.cc->GAME_STATE = cam_controll::MOVE_STATE;
  s.press_at({1.0f, 1.0f});
  s.drag_to({2.0f, 1.5f});
  // Without these two checks the test would also pass if no drag had begun. A failure here leaves
  // only this helper, so the other kinds still run.
  ASSERT_TRUE(it.dragin);
  ASSERT_FALSE(s.cc->can_drag);
  engine::destroy(it.object());
  s.h.frame();
  EXPECT_TRUE(s.cc->can_drag);
  // Letting go with the item already gone must neither fail nor turn panning off again.
  s.release();
  EXPECT_TRUE(s.cc->can_drag);
}

}  // namespace

// The derived kinds are run as well, since one with its own teardown must still give the panning
// back. They share one scene, so each call has to leave can_drag true for the next.
TEST_F(ItemThrow, DestroyingADraggedItemOfAnyKindGivesThePanningBack) {
  destroy_while_dragging<item>(*this, "item");
  destroy_while_dragging<crate_item>(*this, "crate");
  destroy_while_dragging<JointBehaviour>(*this, "limb");
  destroy_while_dragging<mid_chest_Joint>(*this, "chest");
}
