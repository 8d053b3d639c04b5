// Camera controller: start from the markers, pan, zoom, clamped pointer, instance.
#include <vector>

#include "engine/runtime/runtime.h"
#include "sandbox_fixture.h"

using engine::Vec2;

using CamStart = SandboxScene;

// Start takes each marker's x as a pointer bound and adds the border offset to get the camera
// borders: left -3.5 + 4.0 = 0.5, right 37.5 - 7.5 = 30.0. The right offset is negative, so both
// borders lie inside the bounds.
TEST_F(CamStart, MarkersSetPointerBoundsAndBorders) {
  engine::Object& left = h.create("MinX");
  left.set_position({-3.5f, 0.0f});
  engine::Object& right = h.create("MaxX");
  right.set_position({37.5f, 2.0f});
  cc->MinX_object = &left;
  cc->MaxX_object = &right;
  cc->x_border_offset = {4.0f, -7.5f};
  h.frame();
  EXPECT_FLOAT_EQ(cc->Min_X, -3.5f);
  EXPECT_FLOAT_EQ(cc->Max_X, 37.5f);
  EXPECT_FLOAT_EQ(cc->borderLeft, 0.5f);
  EXPECT_FLOAT_EQ(cc->borderRight, 30.0f);
  EXPECT_TRUE(cc->cam == camera);
}

// With only one marker of the pair set, neither side is taken from it: Min_X stays -1.0 instead of
// -3.5. The borders are not derived either; the left one keeps -7.0, where adding the offset would
// have made it 3.0 or 0.5.
TEST_F(CamStart, AMissingMarkerKeepsTheSceneValues) {
  engine::Object& left = h.create("MinX");
  left.set_position({-3.5f, 0.0f});
  cc->MinX_object = &left;
  cc->Min_X = -1.0f;
  cc->Max_X = 9.0f;
  cc->x_border_offset = {4.0f, -7.5f};
  h.frame();
  EXPECT_FLOAT_EQ(cc->Min_X, -1.0f);
  EXPECT_FLOAT_EQ(cc->Max_X, 9.0f);
  EXPECT_FLOAT_EQ(cc->borderLeft, -7.0f);
  EXPECT_FLOAT_EQ(cc->borderRight, 30.0f);
}

TEST_F(CamStart, InstanceIsFoundAndClearedWithItsScene) {
  EXPECT_EQ(cam_controll::Instance(), cc);
  engine::Object& src = h.create("music");
  auto& music = src.add_component<engine::AudioSource>();
  // music() reads null until the side menu has a source, and picks up a later assignment without a
  // new start.
  EXPECT_EQ(cc->music(), nullptr);
  // The shared sound is the side menu's.
  side->music = &music;
  EXPECT_EQ(cam_controll::Instance()->music(), &music);

  // The next scene brings its own controller, and Instance() must name that one. It is asked for
  // afresh after the load, because cc belongs to the scene being replaced.
  h.runtime().register_scene(
      7, [](engine::Scene& s) { s.create_object("other").add_component<cam_controll>(); });
  h.runtime().load_scene(7);
  h.frame();
  cam_controll* fresh = cam_controll::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->object().name, "other");

  // In a scene without a controller the answer must be null, not a pointer kept from the scene
  // before.
  h.runtime().register_scene(8, [](engine::Scene& s) { s.create_object("empty"); });
  h.runtime().load_scene(8);
  h.frame();
  EXPECT_EQ(cam_controll::Instance(), nullptr);
}

using CamPointer = SandboxScene;

// Each axis is clamped by itself: (3, 3) becomes (2, 1), while (1, -4) keeps its x and only y is
// pulled up to -1. The tolerance covers the trip from world to screen and back.
TEST_F(CamPointer, ClampedPointerStaysInsideTheBounds) {
  cc->Min_X = -2.0f;
  cc->Max_X = 2.0f;
  cc->Min_Y = -1.0f;
  cc->Max_Y = 1.0f;
  struct Case {
    Vec2 world, expected;
  };
  const Case cases[] = {
      {{0.5f, 0.25f}, {0.5f, 0.25f}},
      {{-4.0f, 0.0f}, {-2.0f, 0.0f}},
      {{3.0f, 3.0f}, {2.0f, 1.0f}},
      {{1.0f, -4.0f}, {1.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    h.pointer_to_world(c.world);
    h.frame();
    Vec2 p = cc->get_Clamped_MousePos();
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
  }
}

// Narrow borders, 2 units to each side and 1 up and down, let a drag of a few hundred pixels run
// past them. No markers are set, so start leaves these values alone.
class CamPan : public SandboxScene {
 public:
  void SetUp() override {
    SandboxScene::SetUp();
    cc->borderLeft = -2.0f;
    cc->borderRight = 2.0f;
    cc->borderDown = -1.0f;
    cc->borderUp = 1.0f;
    h.frame();
  }
  /// Mouse press on empty scene (one touch) as the scene area reports it.
  void grab(Vec2 screen) {
    // The pointer is placed before the press, so the pan begins at this point and not wherever the
    // last case left it.
    h.pointer_to(screen);
    h.press();
    cc->Toggle_Click(true);
    h.frame();
  }
  Vec2 cam_pos() const { return camera->object().position(); }
};

// The view shows 72 pixels to a world unit, so 36 pixels are 0.5 and 18 are 0.25. The camera moves
// against the finger, which keeps the grabbed world point under it; screen y grows downwards, so a
// finger moving up sends the camera down.
TEST_F(CamPan, GrabbedPointStaysUnderTheFinger) {
  grab({640.0f, 360.0f});
  EXPECT_TRUE(cc->Drag);
  h.pointer_to({640.0f + 36.0f, 360.0f - 18.0f});  // 0.5 right, 0.25 up in the world
  h.frame();
  EXPECT_NEAR(cam_pos().x, -0.5f, 1e-3f);
  EXPECT_NEAR(cam_pos().y, -0.25f, 1e-3f);
}

// 400 pixels are about 5.6 units and 300 about 4.2, far beyond the borders on either axis. A
// clamped axis lands on the border value itself, hence the tighter float comparison than in the
// free pan above.
TEST_F(CamPan, BeyondABorderStopsOnItAndBeyondACornerOnTheCorner) {
  struct Case {
    Vec2 to;
    Vec2 expected;
  };
  const Case cases[] = {
      {{640.0f + 400.0f, 360.0f}, {-2.0f, 0.0f}},  // finger right: camera left, past the border
      {{640.0f - 400.0f, 360.0f}, {2.0f, 0.0f}},   // past the right border
      {{640.0f + 400.0f, 60.0f}, {-2.0f, -1.0f}},  // finger up and right: bottom-left corner
      {{640.0f - 400.0f, 700.0f}, {2.0f, 1.0f}},   // top-right corner
  };
  for (const Case& c : cases) {
    // The case before left the camera on a border, so it goes back to the centre first.
    camera->object().set_position({0.0f, 0.0f});
    grab({640.0f, 360.0f});
    h.pointer_to(c.to);
    h.frame();
    EXPECT_FLOAT_EQ(cam_pos().x, c.expected.x);
    EXPECT_FLOAT_EQ(cam_pos().y, c.expected.y);
    // Both halves of the grab are undone, the button and the click state; otherwise Drag would
    // carry over into the next grab.
    h.release();
    cc->Toggle_Click(false);
    h.frame();
    EXPECT_FALSE(cc->Drag);
  }
}

// Each row breaks just one of the conditions for a pan: the move state, can_Move and can_drag. The
// pointer travels 60 pixels on both axes, which would shift the view by about 0.83 units if the
// pan went ahead.
TEST_F(CamPan, NoPanUnlessMoveStateAllowedAndNoItemDragged) {
  struct Case {
    const char* name;
    int state;
    bool can_move, can_drag;
  };
  const Case cases[] = {
      {"camera button off", cam_controll::MOVE_STATE, false, true},
      {"item dragged", cam_controll::MOVE_STATE, true, false},
      {"power state", cam_controll::POWER_STATE, true, true},
      {"remove state", cam_controll::REMOVE_STATE, true, true},
      {"rope state", cam_controll::ROPE_STATE, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->object().set_position({0.0f, 0.0f});
    cc->GAME_STATE = c.state;
    cc->can_Move = c.can_move;
    cc->can_drag = c.can_drag;
    grab({640.0f, 360.0f});
    h.pointer_to({700.0f, 300.0f});
    h.frame();
    EXPECT_EQ(cam_pos(), Vec2(0.0f, 0.0f));
    h.release();
    cc->Toggle_Click(false);
    h.frame();
  }
}

TEST_F(CamPan, OnlyOneTouchPansAndASecondFingerEndsTheOneFingerPan) {
  // Pointer moves without a button: no touch, no pan.
  cc->touching_Screen = true;
  h.pointer_to({640.0f, 360.0f});
  h.frame();
  h.pointer_to({700.0f, 360.0f});
  h.frame();
  EXPECT_EQ(cam_pos(), Vec2(0.0f, 0.0f));
  EXPECT_FALSE(cc->Drag);

  // A second finger hands the view to the two-finger gesture: the one-finger pan ends, so
  // the finger left behind grabs anew instead of jumping back to where the pan began.
  grab({640.0f, 360.0f});
  ASSERT_TRUE(cc->Drag);
  // The mouse button counts as a touch, so it is let go before the two fingers come down. The
  // click state stays on from grab(), as the scene area is still being touched.
  h.release();
  h.touch(1, engine::TouchPhase::Began, {600.0f, 360.0f});
  h.touch(2, engine::TouchPhase::Began, {700.0f, 360.0f});
  h.frame();
  EXPECT_FALSE(cc->Drag);
  h.touch(2, engine::TouchPhase::Ended, {700.0f, 360.0f});
  h.frame();
  // The remaining finger rests at x 600, 40 pixels from where the pan began at 640. A grab point
  // kept from that pan would move the view by about 0.56 units on this next touch event.
  const Vec2 before = cam_pos();
  h.touch(1, engine::TouchPhase::Moved, {600.0f, 360.0f});
  h.frame();
  EXPECT_NEAR(cam_pos().x, before.x, 1e-4f);
  EXPECT_NEAR(cam_pos().y, before.y, 1e-4f);
  h.touch(1, engine::TouchPhase::Ended, {600.0f, 360.0f});
  cc->Toggle_Click(false);
  h.frame();
  EXPECT_FALSE(cc->Drag);
}

using CamZoom = SandboxScene;

// Two fingers move from a to b in one frame: the view size follows the change of their gap
// and the world point that was under their midpoint ends under the new midpoint.
TEST_F(CamZoom, TwoFingersZoomAroundTheirMidpointAndPanOneToOne) {
  // The new size is the old one times old gap over new gap: 4.5 x 100 / 125 = 3.6 and 4.5 x 200 /
  // 180 = 5.0. An unchanged gap keeps 4.5, and 4.5 x 40 / 440 = 0.41 is raised to the lower bound,
  // 3.0.
  struct Case {
    const char* name;
    Vec2 a0, a1, b0, b1;
    float size_after;
  };
  const Case cases[] = {
      {"spread a quarter wider", {500, 300}, {600, 300}, {490, 300}, {615, 300}, 3.6f},
      {"pinched to nine tenths", {500, 400}, {700, 400}, {510, 400}, {690, 400}, 5.0f},
      {"moved together: a pan", {500, 300}, {600, 400}, {560, 260}, {660, 360}, 4.5f},
      {"spread past the bound", {600, 360}, {640, 360}, {400, 360}, {840, 360}, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->object().set_position({0.0f, 0.0f});
    camera->orthographic_size = 4.5f;
    h.touch(1, engine::TouchPhase::Began, c.a0);
    h.touch(2, engine::TouchPhase::Began, c.a1);
    h.frame();
    const float size0 = camera->orthographic_size;
    ASSERT_FLOAT_EQ(size0, 4.5f);
    // Taken through the view as it is before the fingers move; the same call after the move would
    // use the new size and position and prove nothing.
    const Vec2 grabbed = camera->screen_to_world((c.a0 + c.a1) * 0.5f);
    h.touch(1, engine::TouchPhase::Moved, c.b0);
    h.touch(2, engine::TouchPhase::Moved, c.b1);
    h.frame();
    EXPECT_NEAR(camera->orthographic_size, c.size_after, 1e-4f);
    // Inside the bounds the grabbed point stays under the fingers.
    if (c.size_after > cc->ZoomMinBound && c.size_after < cc->ZoomMaxBound) {
      const Vec2 under = camera->screen_to_world((c.b0 + c.b1) * 0.5f);
      EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
      EXPECT_NEAR(under.y, grabbed.y, 1e-3f);
    }
    // Both touches end before the next row, which begins new ones under the same ids.
    h.touch(1, engine::TouchPhase::Ended, c.b0);
    h.touch(2, engine::TouchPhase::Ended, c.b1);
    h.frame();
  }
}

TEST_F(CamZoom, WheelZoomsAndSizesOutsideTheBoundsArePulledIn) {
  h.frame();
  struct Case {
    float size, wheel, expected;
  };
  // The sizes are held between 3 and 6. In the last row the wheel alone would give 3.1 - 5 x 0.3 =
  // 1.6, so the clamp has to come after the wheel step.
  const Case cases[] = {
      {4.5f, 1.0f, 4.2f},                        // forward zooms in: -1 x 15 x 0.02
      {4.5f, -1.0f, 4.8f}, {10.0f, 0.0f, 6.0f},  // pulled in within one step without input
      {1.0f, 0.0f, 3.0f},  {3.1f, 5.0f, 3.0f},   // clamped
  };
  for (const Case& c : cases) {
    camera->orthographic_size = c.size;
    if (c.wheel != 0.0f) h.wheel(c.wheel);
    h.frame();
    EXPECT_NEAR(camera->orthographic_size, c.expected, 1e-4f) << c.size << " " << c.wheel;
  }
}

// Switching zoom off also switches off the clamp: 10.0 lies above the upper bound of 6.0 and still
// stays for three frames.
TEST_F(CamZoom, ZoomOffLeavesTheSizeAlone) {
  cc->can_zoom = false;
  h.frame();
  camera->orthographic_size = 10.0f;
  h.wheel(3.0f);
  h.frame(3);
  EXPECT_FLOAT_EQ(camera->orthographic_size, 10.0f);
}

// At time scale 0 a wheel step that would otherwise give 4.2 changes nothing. The first frame runs
// before the pause, so the controller has already started.
TEST_F(CamZoom, PausedGameDoesNotZoom) {
  h.frame();
  camera->orthographic_size = 4.5f;
  set_time_scale(0.0f);
  h.wheel(1.0f);
  h.frame();
  EXPECT_FLOAT_EQ(camera->orthographic_size, 4.5f);
}
