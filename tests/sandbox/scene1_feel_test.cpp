// The first map played as a new player would: a walking ragdoll keeps its blood, a body
// carried by one limb stays whole, and the camera reaches floor and ceiling at every zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/Joint_Splat_Controller.h"
#include "bodies/mid_chest_Joint.h"
#include "content/ragdoll_templates.h"
#include "content/sandbox_map.h"
#include "engine/physics/joint.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "props/livings_controller.h"
#include "sandbox/cam_controll.h"
#include "tests/common/scene1_fixture.h"

using engine::Vec2;

class Scene1Feel : public testing_support::Scene1Fixture {
 public:
  Body_Controller& drop_human(float x) {
    Body_Controller* b = Scene1Fixture::drop_human(x);
    h.frame(60);
    return *b;
  }
  static int hinges(Body_Controller& b) {
    int n = 0;
    for (const auto& l : b.Body_Joints)
      if (l && l->get_component<engine::HingeJoint>()) ++n;
    return n;
  }
};

TEST_F(Scene1Feel, SixtySecondsOfWalkingLeaveNoSplat) {
  // It walks towards -x at about 0.3 units a second: room enough before the left wall.
  Body_Controller& b = drop_human(30.0f);
  b.Body_Joints[0]->item_walk();
  ASSERT_TRUE(b.Animate_WALK);
  h.audio().clear_played();
  const float start_x = b.Body_Joints[0]->object().position().x;
  float farthest = 0.0f;
  for (int s = 0; s < 60; ++s) {
    h.run_for(1.0f);
    farthest = std::max(farthest, std::fabs(b.Body_Joints[0]->object().position().x - start_x));
  }
  EXPECT_EQ(splats(), 0);
  int hard = 0;
  for (const auto& s : h.audio().played()) hard += s.clip.rfind("hit_hard", 0) == 0;
  EXPECT_EQ(hard, 0);
  EXPECT_FALSE(b.is_dead);
  EXPECT_GT(farthest, 1.0f) << "it did walk";
  EXPECT_GT(b.Body_Joints[0]->object().position().y, -2.6f) << "on its feet";
}

TEST_F(Scene1Feel, ABodyCarriedByOneLimbInWideCirclesStaysWhole) {
  Body_Controller& b = drop_human(8.0f);
  const int whole = hinges(b);
  ASSERT_EQ(whole, 13);
  JointBehaviour& hand = *b.Body_Joints[4];  // front lower arm
  Vec2 p = hand.object().position();
  h.pointer_to_world(p);
  h.frame();
  h.press();
  h.frame();
  // Up to the middle of the room, then round a circle of radius 2.5 at a turn a second.
  const Vec2 centre{8.0f, 5.0f};
  for (int i = 1; i <= 30; ++i) {
    h.pointer_to_world(p + (centre + Vec2{2.5f, 0.0f} - p) * (static_cast<float>(i) / 30.0f));
    h.frame();
  }
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 300; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) * dt;
    h.pointer_to_world(centre + Vec2{std::cos(a), std::sin(a)} * 2.5f);
    h.frame();
  }
  EXPECT_EQ(hinges(b), whole) << "carrying a body is not tearing it";

  // Whirled back and forth across the room and thrown at the right wall at full speed: a
  // limb or two come off, not the whole body.
  for (int i = 1; i <= 4; ++i) {
    h.pointer_to_world(centre + Vec2{-1.0f - 2.0f * static_cast<float>(i), 0.0f});
    h.frame();
  }
  h.frame(10);
  for (int i = 0; i < 5; ++i) {
    h.pointer_to_world(centre + Vec2{-9.0f + 5.0f * static_cast<float>(i), 0.0f});
    h.frame();
  }
  h.release();
  h.frame(120);
  const int left = hinges(b);
  EXPECT_LT(left, whole) << "a full-speed throw tears something";
  EXPECT_GE(left, whole - 4) << "but not the whole body";
  EXPECT_TRUE(b.Body_Joints[1]->get_component<engine::HingeJoint>()) << "the torso holds";
}

TEST_F(Scene1Feel, TheCameraReachesTheFloorAtEveryZoomAndShowsTheWholeRoomZoomedOut) {
  cam_controll* cc = cam_controll::Instance();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(cc && cam);
  for (float size = cc->ZoomMinBound; size <= cc->ZoomMaxBound + 1e-3f; size += 0.5f) {
    cam->orthographic_size = size;
    cam->object().set_position({10.0f, -50.0f});  // a pan as far down as it goes
    cc->keep_view_in_walls();
    engine::Bounds v = cam->view_bounds();
    EXPECT_LE(v.min.y, -4.0f) << "floor out of reach at size " << size;
    EXPECT_GE(v.min.y, -5.5f) << "far below the floor at size " << size;
    cam->object().set_position({-50.0f, 50.0f});  // up and left
    cc->keep_view_in_walls();
    v = cam->view_bounds();
    EXPECT_GE(v.max.y, 16.0f) << "ceiling out of reach at size " << size;
    EXPECT_LE(v.min.x, -4.0f) << size;
  }
  // Zoomed all the way out with the wheel, floor and ceiling are both on screen.
  for (int i = 0; i < 120; ++i) {
    h.wheel(-1.0f);
    h.frame();
  }
  EXPECT_FLOAT_EQ(cam->orthographic_size, cc->ZoomMaxBound);
  engine::Bounds v = cam->view_bounds();
  EXPECT_LE(v.min.y, -4.0f);
  EXPECT_GE(v.max.y, 16.0f);
}
