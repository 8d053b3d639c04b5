// Livings controller: holding, release and cancel, registry removals, revive, nearest wall,
// blast reach.
#include "bodies_fixture.h"
#include "engine/render/camera.h"
#include "level/hand_weapon.h"
#include "sandbox/cam_controll.h"

using engine::Vec2;

// Adds a room, a camera and a cam_controll to the shared scene. Each pointer() call steps one
// frame after moving the pointer, so the controllers have had an update with the new place before
// a test checks anything.
class Livings : public BodiesScene {
 public:
  cam_controll* cc = nullptr;

  void SetUp() override {
    BodiesScene::SetUp();
    add_room();
    h.add_camera({10.0f, 2.0f}, 6.0f);
    cc = &h.create("cam_controll").add_component<cam_controll>();
  }

  void pointer(Vec2 world) {
    h.pointer_to_world(world);
    h.frame();
  }
};

TEST_F(Livings, HeldLivingFollowsThePointerAndIsPlacedWhereItWas) {
  pointer({8.0f, 3.0f});
  lc->new_Living_Drag_Begin(0);
  Body_Controller* held = lc->on_Hold_Living.get();
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(lc->update_Tmp_Living_Pos);
  // While held, the living hangs under the controller's object but stays out of Livings; the
  // release is what registers it.
  EXPECT_TRUE(lc->Livings.empty());
  EXPECT_EQ(held->object().parent(), &lc->object());
  for (Vec2 p : {Vec2{9.0f, 3.5f}, Vec2{11.0f, 4.0f}, Vec2{12.0f, 4.0f}}) {
    pointer(p);
    EXPECT_NEAR(held->object().position().x, p.x, 0.02f);
    EXPECT_NEAR(held->object().position().y, p.y, 0.02f);
    // Physics must not pull a held body away from the pointer, so its limbs are kinematic with
    // their colliders off. The release has to undo both, which the loop over Body_Joints checks
    // further down.
    EXPECT_TRUE(limb(*held, 0).rb->is_kinematic());
    EXPECT_FALSE(limb(*held, 0).get_component<engine::BoxCollider>()->enabled());
  }
  lc->living_Drag_Released();
  EXPECT_FALSE(lc->on_Hold_Living);
  EXPECT_FALSE(lc->update_Tmp_Living_Pos);
  ASSERT_EQ(lc->Livings.size(), 1u);
  EXPECT_TRUE(lc->Livings[0] == held);
  EXPECT_TRUE(held->controller == lc);
  for (const auto& l : held->Body_Joints) {
    EXPECT_FALSE(l->rb->is_kinematic());
    EXPECT_TRUE(l->coll->enabled());
  }
  EXPECT_FALSE(chest(*held).rb->is_kinematic());
  pointer({20.0f, 4.0f});  // no longer follows
  // The pointer is now 8 units to the right, so a tolerance of 0.3 allows for one frame of free
  // motion but not for following.
  EXPECT_NEAR(held->get_body_pos().x, 12.0f, 0.3f);
  h.run_for(1.0f);
  EXPECT_LT(held->get_body_pos().y, 4.0f - 0.5f);  // it fell
}

TEST_F(Livings, CanceledDragLeavesNothingBehind) {
  pointer({8.0f, 3.0f});
  lc->new_Living_Drag_Begin(1);
  // A Ref tests false once its object is destroyed, so it can still be asked after the cancel,
  // when a raw pointer would dangle.
  engine::Ref<Body_Controller> held = lc->on_Hold_Living;
  ASSERT_TRUE(held);
  lc->living_Drag_Canceled();
  h.frame();
  EXPECT_FALSE(held);
  EXPECT_FALSE(lc->on_Hold_Living);
  EXPECT_FALSE(lc->update_Tmp_Living_Pos);
  EXPECT_TRUE(lc->Livings.empty());
  lc->living_Drag_Released();  // nothing held: nothing registered
  EXPECT_TRUE(lc->Livings.empty());
}

TEST_F(Livings, BadTemplateIndexHoldsNothing) {
  lc->new_Living_Drag_Begin(5);
  lc->new_Living_Drag_Begin(-1);
  EXPECT_FALSE(lc->on_Hold_Living);
  EXPECT_FALSE(lc->update_Tmp_Living_Pos);
  EXPECT_TRUE(h.logged("no living template"));
}

TEST_F(Livings, ReturnByCount) {
  Body_Controller& a = place(2.0f);
  Body_Controller& b = place(6.0f);
  engine::Ref<Body_Controller> newest(&b);
  h.frame();
  struct Case {
    int count;
    bool result;
    std::size_t size_after;
  };
  // The count must equal the size of Livings, and then the newest living goes. The rows share one
  // registry of two, so the refused counts come first and the accepted 2 comes last, leaving one.
  const Case cases[] = {{0, false, 2}, {-1, false, 2}, {1, false, 2}, {3, false, 2}, {2, true, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(lc->Return_Living(c.count), c.result) << c.count;
    EXPECT_EQ(lc->Livings.size(), c.size_after) << c.count;
  }
  h.frame();
  EXPECT_FALSE(newest);
  EXPECT_TRUE(lc->Livings[0] == &a);
}

TEST_F(Livings, DeleteAndDestroyAll) {
  Body_Controller& a = place(2.0f);
  place(6.0f);
  Body_Controller& c = place(10.0f);
  engine::Ref<Body_Controller> gone(&a);
  h.frame();
  // The entry leaves Livings at once, but the object is checked as gone only after the next frame.
  a.Delete_Body();
  ASSERT_EQ(lc->Livings.size(), 2u);
  EXPECT_FALSE(lc->Return_Living(3));  // the side menu's count no longer matches
  h.frame();
  EXPECT_FALSE(gone);

  // In level mode Destroy_All leaves the registry alone: both livings survive the first call, and
  // the same call empties the list once the flag is off.
  lc->is_Level_Mode = true;
  lc->Destroy_All();
  h.frame();
  EXPECT_EQ(lc->Livings.size(), 2u);
  engine::Ref<Body_Controller> last(&c);
  lc->is_Level_Mode = false;
  lc->Destroy_All();
  EXPECT_TRUE(lc->Livings.empty());
  h.frame();
  EXPECT_FALSE(last);
}

TEST_F(Livings, ReviveKeepsPositionZeroAndTheOldWeapon) {
  Body_Controller& player = place(4.0f);
  Body_Controller& enemy = place(12.0f);
  engine::Object& w = h.create("weapon", &limb(player, 4).object());
  w.set_local_position({0.1f, -0.1f});
  // The weapon starts mirrored in y, so the check for a scale of 1 after the revive shows that it
  // was turned upright and not merely carried over.
  w.set_local_scale({1.0f, -1.0f});
  auto& weapon = w.add_component<hand_weapon>();
  player.weapon = &weapon;
  engine::Ref<Body_Controller> old(&player);
  h.frame();
  player.Body_Lost_Balance();

  // The new body replaces entry 0 instead of being appended, so the size stays 2 and the enemy
  // keeps index 1.
  Body_Controller* fresh = lc->Revive_New_Living(0, {2.5f, 0.0f});
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(lc->Livings.size(), 2u);
  EXPECT_TRUE(lc->Livings[0] == fresh);
  EXPECT_TRUE(lc->Livings[1] == &enemy);
  EXPECT_NEAR(fresh->object().position().x, 2.5f, 1e-4f);
  EXPECT_TRUE(fresh->weapon == &weapon);
  // The weapon moves to the limb with the same index, 4, and keeps its local offset.
  EXPECT_EQ(w.parent(), &limb(*fresh, 4).object());
  EXPECT_FLOAT_EQ(w.local_position().x, 0.1f);
  EXPECT_FLOAT_EQ(w.local_scale().y, 1.0f);  // upright for the new body, which faces forward
  EXPECT_TRUE(w.active_self());
  EXPECT_FALSE(limb(*fresh, 0).can_be_moved);
  EXPECT_FALSE(limb(*fresh, 0).rb->is_kinematic());
  h.frame();
  EXPECT_FALSE(old);
  engine::Ref<hand_weapon> kept(&weapon);
  EXPECT_TRUE(kept);  // moved to the new body before the old one went
}

TEST_F(Livings, NearestWallByTheFourAndFiveWallRules) {
  engine::Object& floor = *lc->Walls[0];    // y -8
  engine::Object& ceiling = *lc->Walls[1];  // y 20
  engine::Object& left = *lc->Walls[2];     // x -8
  engine::Object& right = *lc->Walls[3];    // x 42
  struct Case {
    Vec2 p;
    engine::Object* expected;
  };
  // With four walls, 0 and 1 are measured by height and 2 and 3 by x. At (17, 6) the floor and
  // ceiling are both 14 away and the side walls 25, so the tie goes to index 0.
  const Case four[] = {
      {{17.0f, -7.0f}, &floor}, {{17.0f, 19.0f}, &ceiling}, {{-7.5f, 6.0f}, &left},
      {{41.0f, 6.0f}, &right},  {{17.0f, 6.0f}, &floor},  // tie 14/14: the lower index
      {{-7.0f, -7.0f}, &floor},  // tie with the left wall: the floor comes first
  };
  for (const Case& c : four)
    EXPECT_EQ(lc->get_Nearest_Wall(c.p), c.expected) << c.p.x << "," << c.p.y;

  // By x the right wall is 42 - 30 = 12 away, which beats the ceiling at 13.8 and the floor at
  // 14.2.
  EXPECT_EQ(lc->get_Nearest_Wall({30.0f, 6.2f}), &right);
  // A fifth wall makes walls 0 to 3 horizontal: the side walls now compete by their height
  // (both at y 6), and the lower index wins the tie.
  engine::Object& extra = wall("Hole_Right", {39.0f, 0.0f}, {1.0f, 1.0f});
  lc->Walls.emplace_back(&extra);
  // Same point, other rule: both side walls are now 0.2 away by height, while the fifth wall,
  // measured by x, is 9 away. Index 2 wins over index 3.
  EXPECT_EQ(lc->get_Nearest_Wall({30.0f, 6.2f}), &left);
  EXPECT_EQ(lc->get_Nearest_Wall({38.5f, -7.0f}), &extra);  // 0.5 across beats 1 down
}

TEST_F(Livings, NoWallsNoNearestWall) {
  lc->Walls.clear();
  EXPECT_EQ(lc->get_Nearest_Wall({0.0f, 0.0f}), nullptr);
  Body_Controller& body = place(2.0f);
  h.frame();
  body.Apply_A_Bomb(-1, {0.0f, 0.0f});  // tears and drenches, places no splat
  EXPECT_EQ(splat_count(), 0);
  EXPECT_TRUE(body.is_dead);
}

TEST_F(Livings, BlastReachGoesByTheChest) {
  Body_Controller& inside = place(2.0f);
  Body_Controller& edge = place(8.0f);
  Body_Controller& outside = place(14.0f);
  h.frame();
  // The bomb lies 3 to the right of the first chest, which puts it about 3 from the second body
  // and about 9 from the third.
  Vec2 bomb = inside.get_body_pos() + Vec2{3.0f, 0.0f};
  // Measured from the settled chest positions rather than written as 3, so the comparison at the
  // boundary is exact.
  float reach = engine::distance(edge.get_body_pos(), bomb);
  lc->apply_Bomb(1, bomb, reach);  // the edge is exactly at the reach: inclusive
  EXPECT_TRUE(inside.is_dead);
  EXPECT_TRUE(edge.is_dead);
  EXPECT_FALSE(outside.is_dead);
  EXPECT_TRUE(limb(inside, 0).fully_Blooded);
  EXPECT_FALSE(limb(outside, 0).fully_Blooded);

  lc->apply_Bomb(-1, {100.0f, 100.0f}, 0.0f);  // the atomic bomb reaches everyone
  EXPECT_TRUE(outside.is_dead);
  // Three bodies with 14 splats each, counted over both blasts.
  EXPECT_EQ(splat_count(), 42);
}

TEST_F(Livings, BlastOnAnEmptyRegistryDoesNothing) {
  lc->apply_Bomb(-1, {0.0f, 0.0f}, 5.0f);
  EXPECT_EQ(splat_count(), 0);
}
