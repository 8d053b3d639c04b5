// The human template on Box2D: standing, throwing against a wall, tearing a limb.
#include <cmath>

#include "bodies_fixture.h"

using engine::Vec2;

using RagdollPhysics = BodiesScene;

TEST_F(RagdollPhysics, StandsOnFlatGroundForTenSeconds) {
  add_room();
  Body_Controller& body = place(5.0f);
  h.frame();
  // The reference height is taken after one frame, once the body is set up, so the sag is measured
  // from its standing pose.
  float start_head = limb(body, 0).object().position().y;
  for (int i = 0; i < 500; ++i) {  // 10 s of game time
    h.frame();
    float head = limb(body, 0).object().position().y;
    float hips = limb(body, 2).object().position().y;
    // Limb 2 serves as the hips. Checking at each step catches a body that falls or sags for a
    // moment, which a check at the end could miss.
    ASSERT_GT(head, hips + 0.5f) << "fell at step " << i;
    ASSERT_GT(head, start_head - 0.15f) << "sagged at step " << i;
  }
  EXPECT_FALSE(body.is_dead);
  EXPECT_NEAR(body.get_body_pos().x, 5.0f, 0.3f);
  // Resting on the floor must never count as a hard hit, or a standing body would leave blood.
  EXPECT_EQ(splat_count(), 0);
}

TEST_F(RagdollPhysics, BodyWithoutFeetStandsToo) {
  add_room();
  Body_Controller& body = place(5.0f, 1);
  h.frame();
  ASSERT_FALSE(body.has_feet);
  // 250 frames are 5 s. The 11-segment body has to balance on its lower legs.
  for (int i = 0; i < 250; ++i) {
    h.frame();
    ASSERT_GT(limb(body, 0).object().position().y, limb(body, 2).object().position().y + 0.5f);
  }
}

TEST_F(RagdollPhysics, ThrownAtTheWallAtFullSpeedLeavesSplatsOnIt) {
  add_room();
  Body_Controller& body = place(30.0f);
  h.frame();
  for (const auto& l : body.Body_Joints) l->rb->set_velocity({100.0f, 5.0f});
  // The chest isn't in Body_Joints, so it is given the same speed separately. Otherwise the limbs
  // would be torn from a chest at rest before they reached the wall.
  chest(body).rb->set_velocity({100.0f, 5.0f});
  h.frame(30);
  ASSERT_GT(splat_count(), 0);
  EXPECT_GT(played("hit_hard"), 0);
  EXPECT_GT(played("splat"), 0);
  for (const auto& s : splats->children()) {
    // On the right wall's face, turned to it.
    EXPECT_GE(s->position().x, 37.8f - 1e-3f);
    EXPECT_LE(s->position().x, 38.2f + 1e-3f);
  }
  // The segments that struck show blood of their own.
  int bloodied = 0;
  // Each comparison adds 1 or 0, so this counts the limbs that show at least one splat.
  for (const auto& l : body.Body_Joints) bloodied += l->Joint_splatter->active_count > 0;
  EXPECT_GT(bloodied, 0);
}

TEST_F(RagdollPhysics, ASoftBumpOnlySoundsSoft) {
  add_room();
  Body_Controller& body = place(30.0f);
  h.frame();
  for (const auto& l : body.Body_Joints) l->rb->set_velocity({4.0f, 0.0f});
  chest(body).rb->set_velocity({4.0f, 0.0f});
  // 150 frames are 3 s, time enough for contacts at this low speed to happen. They must stay below
  // the level that leaves blood.
  h.frame(150);
  EXPECT_EQ(splat_count(), 0);
  EXPECT_GT(played("hit_soft"), 0);
  EXPECT_FALSE(body.is_dead);
}

TEST_F(RagdollPhysics, AHardPullTearsALimb) {
  add_room();
  Body_Controller& body = place(10.0f);
  h.frame();
  // With the chest held in place the body can't follow the hand, so the whole pull goes into the
  // joints.
  chest(body).item_Freeze();
  JointBehaviour& hand = limb(body, 4);
  Vec2 p = hand.object().position();
  for (int i = 0; i < 10 && hand.joint; ++i) {
    // The target moves on from its own last value, not from where the hand really is, so the pull
    // doesn't ease off if the hand lags behind. The loop ends as soon as the joint is gone.
    p += Vec2{0.6f, 0.0f};  // 30 m/s away from the frozen chest
    hand.rb->move_position(p);
    h.frame();
  }
  EXPECT_FALSE(hand.joint) << "the front arm held";
  EXPECT_GT(played("tear"), 0);
  EXPECT_FALSE(body.is_dead);
}

TEST_F(RagdollPhysics, AGentleDragTearsNothing) {
  add_room();
  Body_Controller& body = place(10.0f);
  h.frame();
  JointBehaviour& hand = limb(body, 4);
  Vec2 p = hand.object().position();
  for (int i = 0; i < 100; ++i) {
    // The chest is free here, so the body can trail after the hand: 4 units across and 1 up in 2
    // s.
    p += Vec2{0.04f, 0.01f};  // 2 m/s
    hand.rb->move_position(p);
    h.frame();
  }
  for (const auto& l : body.Body_Joints) EXPECT_TRUE(l->joint) << l->object().name;
  EXPECT_EQ(played("tear"), 0);
}
