// Props controller: held props follow the pointer, release and cancel, the registry walks
// (return, delete, clear) and their dead entries.
#include "props/drop_scene.h"

using engine::Vec2;
using PropsController = DropScene;

TEST_F(PropsController, AHeldPropFollowsTheClampedPointerThenFallsFromRestWhenReleased) {
  cc->Min_X = -6.0f;
  cc->Max_X = 6.0f;
  pointer_at({2.0f, 1.0f});
  pc->new_Misc(0);
  // Kept separately because releasing clears on_Hold_Prop, while the checks after it still need
  // the prop.
  engine::Ref<item> held = pc->on_Hold_Prop;
  ASSERT_TRUE(held);
  EXPECT_TRUE(pc->update_Tmp_Prop_Pos);
  EXPECT_TRUE(pc->props.empty()) << "a held prop is not registered";
  EXPECT_TRUE(held->rb->is_kinematic());
  EXPECT_EQ(&held->object().parent()->get_component<props_controller>()->object(), &pc->object());

  pointer_at({40.0f, 1.0f});  // beyond the bounds: held on the border
  // The pointer's x of 40 is cut to Max_X, so the prop waits at 6 and follows again once the
  // pointer is back inside.
  EXPECT_NEAR(held->object().position().x, 6.0f, 0.05f);
  pointer_at({-1.0f, 2.0f});
  EXPECT_NEAR(held->object().position().x, -1.0f, 0.05f);
  EXPECT_NEAR(held->object().position().y, 2.0f, 0.05f);

  pc->prop_Drag_Released();
  EXPECT_FALSE(pc->on_Hold_Prop);
  EXPECT_FALSE(pc->update_Tmp_Prop_Pos);
  ASSERT_EQ(pc->props.size(), 1u);
  EXPECT_FALSE(held->rb->is_kinematic());
  // Read before any frame passes: the prop was just carried from 6 to -1, and none of that
  // movement may turn into a throw.
  EXPECT_EQ(held->rb->velocity(), Vec2{});
  EXPECT_FLOAT_EQ(held->object().rotation(), 0.0f);
  h.frame(10);
  EXPECT_LT(held->object().position().y, 2.0f) << "it falls";
}

TEST_F(PropsController, CancelDestroysTheHeldPropAndLeavesTheRegistry) {
  drop_prop({0.0f, 0.0f});
  pc->new_Gun(0);
  engine::Ref<item> held = pc->on_Hold_Prop;
  // Only the held gun goes. It was never registered, so the prop dropped earlier remains the
  // single entry.
  pc->prop_Drag_Canceled();
  h.frame();
  EXPECT_FALSE(held);
  EXPECT_EQ(pc->props.size(), 1u);
  EXPECT_FALSE(pc->update_Tmp_Prop_Pos);
}

TEST_F(PropsController, ABadTemplateIndexHoldsNothing) {
  pc->new_Sword(0);  // no sword templates here
  // An index past the end of a list is refused like one into an empty list: nothing is held, and
  // the log names the index.
  pc->new_Misc(7);
  EXPECT_FALSE(pc->on_Hold_Prop);
  EXPECT_FALSE(pc->update_Tmp_Prop_Pos);
  EXPECT_TRUE(h.logged("no misc template 7"));
}

TEST_F(PropsController, ReturnExplosiveTakesTheNewestOnlyWhenTheCountMatches) {
  engine::Ref<item> a = drop_prop({-2.0f, 0.0f});
  engine::Ref<item> b = drop_prop({2.0f, 0.0f}, 1);
  ASSERT_EQ(pc->props.size(), 2u);
  struct Case {
    int count;
    bool result;
    std::size_t left;
  };
  // The matching count comes last because it shrinks the registry. With two props, 0, -1, 1 and 3
  // are refused and change nothing, and only 2 removes one.
  for (const Case& c : {Case{0, false, 2}, Case{-1, false, 2}, Case{1, false, 2}, Case{3, false, 2},
                        Case{2, true, 1}}) {
    EXPECT_EQ(pc->Return_Explosive(c.count), c.result) << c.count;
    EXPECT_EQ(pc->props.size(), c.left) << c.count;
  }
  h.frame();
  EXPECT_FALSE(b) << "the newest went";
  EXPECT_TRUE(a);
}

TEST_F(PropsController, ADeadNewestEntryIsDroppedAndAnsweredWithFalse) {
  engine::Ref<item> a = drop_prop({-2.0f, 0.0f});
  engine::Ref<item> b = drop_prop({2.0f, 0.0f});
  engine::destroy(b->object());  // gone without the controller, as a sword in a deleted body
  h.frame();
  ASSERT_EQ(pc->props.size(), 2u);
  // The count matches the two entries, but the newest is dead: it is dropped and the answer is
  // false, since no live prop was returned. The next call, with a count of 1, then reaches the
  // older prop.
  EXPECT_FALSE(pc->Return_Explosive(2));
  EXPECT_EQ(pc->props.size(), 1u) << "the counts match again";
  EXPECT_TRUE(pc->Return_Explosive(1));
  h.frame();
  EXPECT_FALSE(a);
  EXPECT_TRUE(pc->props.empty());
}

TEST_F(PropsController, DestroyAllSkipsDeadEntriesAndKeepsThem) {
  engine::Ref<item> a = drop_prop({-2.0f, 0.0f});
  engine::Ref<item> dead = drop_prop({0.0f, 0.0f});
  engine::Ref<item> c = drop_prop({2.0f, 0.0f});
  engine::destroy(dead->object());
  h.frame();
  pc->Destroy_All();
  h.frame();
  EXPECT_FALSE(a);
  EXPECT_FALSE(c);
  ASSERT_EQ(pc->props.size(), 1u) << "the dead entry stays";
  EXPECT_FALSE(pc->props[0]);
  // The side menu's count restarts at 0 after a clear, so a prop placed since never matches.
  drop_prop({1.0f, 0.0f});
  // The registry holds the dead entry and the new prop, so its size is 2 and a count of 1 is
  // refused.
  EXPECT_FALSE(pc->Return_Explosive(1));
}

TEST_F(PropsController, DeletingTheDraggedPropGivesTheCameraItsPanningBack) {
  engine::Ref<item> p = drop_prop({0.0f, -3.5f});
  h.frame(20);
  pointer_at(p->object().position());
  h.press();
  h.frame();
  // Moving the pointer while the button is down is what starts the drag, and the drag takes
  // panning away from the camera.
  pointer_at(p->object().position() + Vec2{0.3f, 0.3f});
  ASSERT_TRUE(p->dragin);
  EXPECT_FALSE(cc->can_drag);
  p->item_Delete();  // the remove path of a prop
  // Checked before a frame runs, so the delete itself must give panning back. Waiting for the
  // button's release would be too late, as the prop is gone by then.
  EXPECT_TRUE(cc->can_drag);
  h.frame();
  EXPECT_FALSE(p);
  EXPECT_TRUE(pc->props.empty());
  // The button comes up with the dragged prop already destroyed, and this has to pass without
  // touching it.
  h.release();
  h.frame();
}

// A piece starts inactive, kinematic and outside the controller. Adding it moves it under the
// controller, wakes it, frees its body and registers it in one call.
TEST_F(PropsController, ABrokenPieceIsReleasedIntoTheRegistryWithPhysicsOn) {
  engine::Object& piece = h.create("piece");
  piece.set_position({3.0f, 1.0f});
  piece.set_rotation(30.0f);
  engine::RigidbodyDef def;
  def.type = engine::BodyType::Kinematic;
  auto& body = piece.add_component<engine::Rigidbody>(def);
  piece.add_component<engine::BoxCollider>(Vec2{0.5f, 0.5f}).set_enabled(false);
  auto& unit = piece.add_component<crate_item>();
  unit.rb = &body;
  piece.set_active(false);
  pc->Add_Unit_Prop(&unit);
  EXPECT_EQ(piece.parent(), &pc->object());
  // The position and rotation must survive the change of parent, so the piece appears exactly
  // where it broke off.
  EXPECT_NEAR(piece.position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(piece.rotation(), 30.0f, 1e-3f);
  EXPECT_TRUE(piece.active_self());
  EXPECT_FALSE(body.is_kinematic());
  ASSERT_EQ(pc->props.size(), 1u);
  EXPECT_TRUE(pc->props[0] == &unit);
  // A null piece is ignored and leaves no empty entry, which would upset the counts that
  // Return_Explosive compares.
  pc->Add_Unit_Prop(nullptr);
  EXPECT_EQ(pc->props.size(), 1u);
}
