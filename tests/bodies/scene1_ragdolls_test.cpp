// Scene 1 played with scripted input: its two ragdolls stand, are grabbed by a limb and
// thrown at a wall, where they leave blood.
#include <gtest/gtest.h>

#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/Joint_Splat_Controller.h"
#include "bodies/mid_chest_Joint.h"
#include "content/ragdoll_templates.h"
#include "content/sandbox_map.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "props/livings_controller.h"
#include "tests/common/scene1_fixture.h"

using engine::Vec2;

class Scene1Ragdolls : public testing_support::Scene1Fixture {
 public:
  void SetUp() override {
    Scene1Fixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check
    // drop_human would go on to use a null lc.
    if (HasFatalFailure()) return;
    // The map starts empty: two humans are dropped where the pointer is, as the side bar does.
    for (float x : {3.45f, 12.35f}) drop_human(x);
    h.frame();
  }
  // Standing means that joint 0 is more than 0.5 above joint 2; a body lying flat has them at
  // nearly the same height.
  static bool standing(Body_Controller& b) {
    return b.Body_Joints[0]->object().position().y > b.Body_Joints[2]->object().position().y + 0.5f;
  }
};

TEST_F(Scene1Ragdolls, TheControllerKnowsTheMapsWallsInOrder) {
  ASSERT_EQ(lc->Walls.size(), 4u);
  const char* names[] = {"ground", "up", "left", "right"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lc->Walls[i]->name, names[i]);
  EXPECT_TRUE(lc->music);
  EXPECT_TRUE(lc->Splat_Parents);
  EXPECT_EQ(lc->Livings_Templates.size(), 4u);
}

TEST_F(Scene1Ragdolls, BothStandForFiveSeconds) {
  ASSERT_EQ(lc->Livings.size(), 2u);
  // The check runs in every frame, so a body that falls and gets up again still fails.
  for (int i = 0; i < 300; ++i) {
    h.frame();
    for (const auto& b : lc->Livings) ASSERT_TRUE(standing(*b)) << "frame " << i;
  }
  for (const auto& b : lc->Livings) {
    EXPECT_FALSE(b->is_dead);
    for (const auto& l : b->Body_Joints) EXPECT_FALSE(l->rb->is_kinematic());
  }
  EXPECT_EQ(splats(), 0);
}

TEST_F(Scene1Ragdolls, GrabbedByTheHeadAndThrownAtTheLeftWallItBleeds) {
  h.frame(30);
  Body_Controller& body = *lc->Livings[0];
  JointBehaviour& head = *body.Body_Joints[0];
  Vec2 p = head.object().position();
  h.pointer_to_world(p);
  h.press();
  h.frame();
  // Six steps carry the head 4.2 left and 0.6 up. From about x 3.45 that ends near -0.75, short of
  // the wall, so the speed at release has to do the rest. The frame in each step turns the jumps
  // into motion.
  for (int i = 0; i < 6; ++i) {
    p += Vec2{-0.7f, 0.1f};
    h.pointer_to_world(p);
    h.frame();
  }
  h.release();
  h.frame();
  h.run_for(2.0f);
  EXPECT_GT(splats(), 0);
  // Which part strikes first is not fixed, so blood on the head, the chest or joint 1 is enough.
  EXPECT_GT(head.Joint_splatter->active_count + body.chest_Joint->Joint_splatter->active_count +
                body.Body_Joints[1]->Joint_splatter->active_count,
            0);
  bool on_left_wall = false;
  // The accepted band runs from x -4.2 to -3.8, with 0.001 of slack for rounding at both ends.
  for (const auto& s : lc->Splat_Parents->children())
    on_left_wall |= s->position().x <= -3.8f + 1e-3f && s->position().x >= -4.2f - 1e-3f;
  EXPECT_TRUE(on_left_wall);
  EXPECT_TRUE(lc->Livings[1]->Body_Joints[0]->object().position().y > -3.0f);  // the other stands
}
