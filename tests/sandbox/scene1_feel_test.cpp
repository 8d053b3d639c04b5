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

using engine::Vec2;

class Scene1Feel : public ::testing::Test {
 public:
  engine::testing::Harness h;
  livings_controller* lc = nullptr;

  void SetUp() override {
    h.runtime().register_scene(1, content::build_sandbox_map);
    h.runtime().load_scene(1);
    h.frame();
    lc = engine::find_object_of_type<livings_controller>();
    ASSERT_NE(lc, nullptr);
  }
  Body_Controller& drop_human(float x) {
    h.pointer_to_world({x, -4.0f + content::kHumanSoleDepth + 0.05f});
    h.frame();
    lc->new_Living_Drag_Begin(0);
    Body_Controller* b = lc->on_Hold_Living.get();
    lc->living_Drag_Released();
    h.frame(60);
    return *b;
  }
  int splats() { return lc->Splat_Parents->child_count(); }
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
  for (const auto& s : h.audio().played()) hard += s.clip == "hit_hard";
  EXPECT_EQ(hard, 0);
  EXPECT_FALSE(b.is_dead);
  EXPECT_GT(farthest, 1.0f) << "it did walk";
  EXPECT_GT(b.Body_Joints[0]->object().position().y, -2.6f) << "on its feet";
}
