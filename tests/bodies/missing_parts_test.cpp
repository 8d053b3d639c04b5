// Bodies and segments with parts missing: short limb lists, empty slots, no chest, no
// controller, destroyed registry entries. Every operation does what it can and no more.
#include <limits>

#include "bodies/health_bar_controller.h"
#include "bodies_fixture.h"
#include "level/hand_weapon.h"

using engine::Vec2;

namespace {

// A limb with nothing but the segment itself: no body, collider, balance or splats.
JointBehaviour& bare_limb(engine::testing::Harness& h, engine::Object& parent) {
  return h.create("bare_limb", &parent).add_component<JointBehaviour>();
}

}  // namespace

using MissingParts = BodiesScene;

TEST_F(MissingParts, AShortLimbListWithEmptySlotsAndNoChest) {
  add_room();
  engine::Object& root = h.create("short_body", &lc->object());
  root.set_position({5.0f, 0.0f});
  auto& body = root.add_component<Body_Controller>();
  JointBehaviour& head = bare_limb(h, root);
  JointBehaviour& torso = bare_limb(h, root);
  engine::Object* gone_obj = &h.create("gone", &root);
  auto& gone = gone_obj->add_component<JointBehaviour>();
  head.controller = torso.controller = &body;
  body.splatTemplate = std::make_shared<const engine::Template>(
      engine::Template{"splat", [](engine::Object&) {}, std::nullopt, std::nullopt});
  body.Body_Joints = {&head, &torso, &gone, nullptr};
  engine::destroy(*gone_obj);
  lc->Livings.emplace_back(&body);
  body.Set_Up_Body(lc);
  int deaths = 0;
  body.set_Death_CallBack([&] { ++deaths; });
  h.frame();

  EXPECT_FALSE(body.has_feet);
  EXPECT_EQ(head.body_Part, Body_Controller::HEAD);
  EXPECT_EQ(torso.body_Part, Body_Controller::CHEST);
  EXPECT_EQ(body.health, 0);                // no health bar
  EXPECT_FLOAT_EQ(body.last_jump_y, 0.0f);  // no limb 10 to seed it from
  EXPECT_EQ(body.get_Chest_Joint(), nullptr);
  EXPECT_FLOAT_EQ(body.get_body_pos().x, 5.0f);  // the root stands in for the chest

  body.set_living_for_level_mode();
  EXPECT_FALSE(head.can_be_moved);
  EXPECT_FALSE(torso.can_balance_disabled);
  body.toggle_Walk();
  h.frame(20);  // the walk cycle and the arm drop write to limbs that are not there
  body.Use_Weapon(&h.create("gun").add_component<hand_weapon>());
  EXPECT_TRUE(body.weapon);
  body.apply_hit(true);
  body.apply_hit(false);
  body.Heal_Player(std::numeric_limits<int>::max());
  EXPECT_EQ(body.health, body.StartHealth);
  body.Do_Deception_Effect(nullptr);
  body.Body_Lost_Balance();
  body.Apply_A_Bomb(-1, {0.0f, 0.0f});
  body.Apply_A_Bomb(2, {0.0f, 0.0f});
  EXPECT_EQ(deaths, 5);  // two hits below zero health, the loss of balance, two blasts
  // Every wall splat comes from the two segments that exist.
  EXPECT_EQ(splat_count(), 2);
  h.frame();
  EXPECT_TRUE(head.fully_Blooded);

  engine::Ref<Body_Controller> ref(&body);
  head.item_Delete();
  h.frame();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(lc->Livings.empty());
}

TEST_F(MissingParts, SegmentsWithoutBodyRigidBodyOrSplatsOnlyDoWhatTheyCan) {
  engine::Object& holder = h.create("holder");
  JointBehaviour& limb_seg = bare_limb(h, holder);
  auto& chest_seg = h.create("bare_chest", &holder).add_component<mid_chest_Joint>();
  engine::Object& wall_obj = h.create("ground");
  wall_obj.tag = "wall";
  engine::Collision hit;
  hit.object = &wall_obj;
  hit.relative_velocity = {1000.0f, 0.0f};
  h.frame();

  auto exercise = [&](auto& seg) {
    seg.sword_call(engine::find_clip("sword"), {0.0f, 0.0f}, nullptr);
    seg.sword_attack(engine::find_clip("sword"), {0.0f, 0.0f});
    seg.bullet_call(5.0f, {1.0f, 0.0f});
    seg.Attack_Hit(5.0f, {1.0f, 0.0f});
    seg.on_collision_enter(hit);  // no contact points: the segment's own place
    seg.Apply_Blood(true);
    seg.disable_balance();
    seg.item_Delete();
    seg.item_walk();
    seg.Enable_Collision();
    EXPECT_FALSE(seg.check_if_belong_to_controller(nullptr));
    EXPECT_TRUE(seg.fully_Blooded);  // Apply_Blood drenches even without splats to show
  };
  exercise(limb_seg);
  exercise(chest_seg);
  h.frame();
  EXPECT_TRUE(h.audio().played().empty());
}

TEST_F(MissingParts, DestroyedRegistryEntriesAreSkipped) {
  add_room();
  Body_Controller& a = place(2.0f);
  Body_Controller& b = place(6.0f);
  h.frame();
  engine::destroy(b.object());  // gone without passing through the controller
  h.frame();
  ASSERT_EQ(lc->Livings.size(), 2u);
  lc->apply_Bomb(-1, {0.0f, 0.0f}, 1.0f);
  EXPECT_TRUE(a.is_dead);
  EXPECT_EQ(splat_count(), 14);
  EXPECT_FALSE(lc->Return_Living(2));  // the dead entry goes, nothing was taken back
  EXPECT_EQ(lc->Livings.size(), 1u);

  // A revive whose old player body is already gone still takes position 0.
  engine::destroy(a.object());
  h.frame();
  Body_Controller* fresh = lc->Revive_New_Living(1, {3.0f, 0.0f});
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(lc->Livings.size(), 1u);
  EXPECT_TRUE(lc->Livings[0] == fresh);
  EXPECT_FALSE(fresh->weapon);
  EXPECT_EQ(lc->Revive_New_Living(7, {0.0f, 0.0f}), nullptr);  // no such template
  EXPECT_TRUE(lc->Livings[0] == fresh);

  lc->Walls[1] = nullptr;  // a missing wall is passed over: the floor is nearest then
  EXPECT_EQ(lc->get_Nearest_Wall({17.0f, 15.9f}), lc->Walls[0].get());
  lc->Destroy_All();
  EXPECT_TRUE(lc->Livings.empty());
}
