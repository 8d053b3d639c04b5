// Side menu: drops and their record, return, speed, camera toggle, clearing, facing, pages,
// pause page, exit, and the living cards.
#include "props/drop_scene.h"
#include "sandbox/item_card.h"
#include "sandbox/ui_rotate.h"

using engine::Vec2;
using SideMenu = DropScene;

// Calls the side menu's methods directly, with the Escape key as the one real input, and checks
// the scene, the controllers and the record of drops. A drop adds its kind to game_Queue_Data and
// raises L_Q_count for a living or E_Q_count for a prop; Return_ and the clearing methods must
// keep queue, counters and the controllers' lists in step. Removed objects are gone after the next
// frame, so the tests run h.frame() before they look at their Ref handles. The last test turns a
// ui_rotate on its own, without the menu.
TEST_F(SideMenu, ADropReleasedOverTheSideBarIsDestroyedNotCountedNotRecorded) {
  pointer_at({0.0f, 0.0f});
  menu->Drag_To_Scene_Living(0);
  // Kept as a Ref because the body is destroyed further down: the Ref then turns false, where a
  // raw pointer would dangle.
  engine::Ref<Body_Controller> living = lc->on_Hold_Living;
  menu->BeginDrag_New_Misc(0);
  engine::Ref<item> prop = pc->on_Hold_Prop;
  ASSERT_TRUE(living && prop);
  // From here until Mouse_Exit a release means throwing the thing away, for livings and props
  // alike.
  menu->Mouse_enter();
  menu->Drag_Living_Release();
  menu->EndDrag_Prop_Release();
  h.frame();
  EXPECT_FALSE(living);
  EXPECT_FALSE(prop);
  EXPECT_TRUE(lc->Livings.empty());
  EXPECT_TRUE(pc->props.empty());
  EXPECT_TRUE(menu->game_Queue_Data.empty());
  EXPECT_EQ(menu->L_Q_count + menu->E_Q_count, 0);
  // Leaving the bar again makes the next release a drop.
  menu->Mouse_Exit();
  drop_prop({1.0f, 0.0f});
  EXPECT_EQ(menu->E_Q_count, 1);
}

TEST_F(SideMenu, ReturnUndoesDropsNewestFirst) {
  engine::Ref<Body_Controller> a = drop_living({-4.0f, -2.8f});
  engine::Ref<item> b = drop_prop({0.0f, 0.0f});
  engine::Ref<Body_Controller> c = drop_living({4.0f, -2.8f});
  ASSERT_TRUE(a && b && c);
  // The queue holds kinds, oldest first, not the objects themselves; a plain prop goes in as
  // EXPLOSIVE_DATA too.
  EXPECT_EQ(menu->game_Queue_Data,
            (std::vector<int>{SideMenu_Controller::LIVING_DATA, SideMenu_Controller::EXPLOSIVE_DATA,
                              SideMenu_Controller::LIVING_DATA}));
  // Each press takes the entry at the back: living, prop, living shrinks to living, prop, then to
  // living, then to nothing, while L_Q_count goes from 2 to 0 and E_Q_count from 1 to 0.
  menu->Return_();
  h.frame();
  EXPECT_FALSE(c);
  EXPECT_TRUE(a && b);
  menu->Return_();
  h.frame();
  EXPECT_FALSE(b);
  EXPECT_TRUE(a);
  menu->Return_();
  h.frame();
  EXPECT_FALSE(a);
  EXPECT_TRUE(menu->game_Queue_Data.empty());
  EXPECT_EQ(menu->L_Q_count, 0);
  EXPECT_EQ(menu->E_Q_count, 0);
  menu->Return_();  // nothing left: nothing happens
  EXPECT_TRUE(menu->game_Queue_Data.empty());
}

TEST_F(SideMenu, AnUnmatchedEntryIsDiscardedAndTheSamePressTakesTheNextOne) {
  engine::Ref<item> first = drop_prop({-2.0f, 0.0f});
  engine::Ref<item> second = drop_prop({2.0f, 0.0f});
  second->item_Delete();  // the remove tool
  h.frame();
  ASSERT_EQ(pc->props.size(), 1u);
  // The remove tool took the prop but left its entry, so two entries now face one prop. This press
  // must throw away the entry without a match and go on to the one for the first prop; if it
  // stopped after the discard, the player would see a press do nothing.
  menu->Return_();
  h.frame();
  EXPECT_FALSE(first);
  EXPECT_TRUE(menu->game_Queue_Data.empty());
  EXPECT_EQ(menu->E_Q_count, 0);
}

TEST_F(SideMenu, ClearLivingsKeepsThePropEntriesForALaterReturn) {
  engine::Ref<Body_Controller> living = drop_living({-3.0f, -2.8f});
  engine::Ref<item> prop = drop_prop({2.0f, 0.0f});
  menu->Clear_Living();
  h.frame();
  EXPECT_FALSE(living);
  // Only the living's entry leaves the queue: living, prop becomes prop. Were the whole queue
  // emptied, the Return_ below could not find the prop.
  EXPECT_EQ(menu->game_Queue_Data, std::vector<int>{SideMenu_Controller::EXPLOSIVE_DATA});
  EXPECT_EQ(menu->L_Q_count, 0);
  EXPECT_EQ(menu->E_Q_count, 1);
  menu->Return_();
  h.frame();
  EXPECT_FALSE(prop);

  drop_living({0.0f, -2.8f});
  drop_prop({2.0f, 0.0f});
  // The first tap only asks again; one after the two seconds asks anew.
  menu->Clear_Evrything();
  EXPECT_TRUE(menu->clear_armed());
  // 2.5 s outlasts the two seconds, so the tap after it counts as a first one and the living and
  // the prop are still there.
  h.run_for(2.5f);
  EXPECT_FALSE(menu->clear_armed());
  menu->Clear_Evrything();
  h.frame();
  EXPECT_EQ(lc->Livings.size(), 1u);
  EXPECT_EQ(pc->props.size(), 1u);
  menu->Clear_Evrything();
  h.frame();
  EXPECT_FALSE(menu->clear_armed());
  EXPECT_TRUE(lc->Livings.empty());
  EXPECT_TRUE(pc->props.empty());
  EXPECT_TRUE(menu->game_Queue_Data.empty());
  EXPECT_EQ(menu->L_Q_count + menu->E_Q_count, 0);
}

TEST_F(SideMenu, StopAndSlowFollowTheirStatesAndPictures) {
  EXPECT_FLOAT_EQ(menu->slow_Time, 0.3f);
  menu->Speed_Stop_Game();
  EXPECT_EQ(time_scale(), 0.0f);
  EXPECT_FALSE(menu->is_Normal_Sprite);
  EXPECT_TRUE(menu->Speed_Pause_btn->texture == menu->play_img);
  EXPECT_TRUE(h.logged("Timescale 0"));
  // Stop, then slow: running at 1 with the pause picture.
  menu->Toggle_Speed_Low();
  // From a stop, the slow button goes to 1 and not to slow_Time; only a press at speed 1 slows the
  // game.
  EXPECT_EQ(time_scale(), 1.0f);
  EXPECT_TRUE(menu->Speed_Pause_btn->texture == menu->pause_img);

  // The checks below also want one message to be absent, so lines logged by the earlier steps must
  // not be in the way.
  h.clear_log();
  menu->Toggle_Speed_Low();
  EXPECT_FLOAT_EQ(time_scale(), 0.3f);
  EXPECT_TRUE(h.logged("Timescale 0.3"));
  EXPECT_FALSE(h.logged("Timescale 1"));
  menu->Toggle_Speed_Low();
  EXPECT_EQ(time_scale(), 1.0f);
  EXPECT_TRUE(h.logged("Timescale 1"));

  menu->Toggle_Speed_Low();
  // The stop button does not stop a slow game: it goes from 0.3 to 1, and a further press would be
  // needed to reach 0.
  menu->Speed_Stop_Game();  // slow -> running
  EXPECT_EQ(time_scale(), 1.0f);
  EXPECT_TRUE(menu->is_Normal_Sprite);
  EXPECT_TRUE(menu->Speed_Pause_btn->texture == menu->pause_img);
}

TEST_F(SideMenu, TheCameraToggleSwitchesPanningAndTheIconColour) {
  const engine::Color normal = menu->Camera_Move_icon->color;
  // The menu has to hold the icon's own colour before the first toggle, as that is what the second
  // toggle puts back.
  EXPECT_EQ(menu->normal_move_color, normal);
  menu->Toggle_Camera_Move();
  EXPECT_FALSE(cc->can_Move);
  EXPECT_EQ(menu->Camera_Move_icon->color, menu->camera_no_move_color);
  menu->Toggle_Camera_Move();
  EXPECT_TRUE(cc->can_Move);
  EXPECT_EQ(menu->Camera_Move_icon->color, normal);
}

TEST_F(SideMenu, FacingLeftMirrorsReleasedPropsAndLivings) {
  menu->Flip_Menu();
  EXPECT_EQ(menu->items_Flip, -1);
  // Facing is the sign of the x scale, so a turned picture has a negative one. Child 0 of the page
  // is left out of the turning.
  EXPECT_LT(menu->items_Contents[0]->object().child(1)->local_scale().x, 0.0f);
  EXPECT_GT(menu->items_Contents[0]->object().child(0)->local_scale().x, 0.0f) << "child 0 stays";
  EXPECT_LT(menu->items_Contents[6]->object().child(5)->local_scale().x, 0.0f)
      << "page 0 also turns the later clothes";
  EXPECT_GT(menu->items_Contents[6]->object().child(1)->local_scale().x, 0.0f);

  item* prop = drop_prop({0.0f, 1.0f});
  Body_Controller* living = drop_living({3.0f, -2.8f});
  ASSERT_TRUE(prop && living);
  // The release applies items_Flip to the new object: -1 mirrors it and leaves its size at 1.
  EXPECT_FLOAT_EQ(prop->object().local_scale().x, -1.0f);
  EXPECT_FLOAT_EQ(living->object().local_scale().x, -1.0f);
  EXPECT_TRUE(living->object().world_flipped());

  menu->Flip_Menu();
  EXPECT_EQ(menu->items_Flip, 1);
  EXPECT_FLOAT_EQ(drop_prop({-2.0f, 1.0f})->object().local_scale().x, 1.0f);
}

TEST_F(SideMenu, PageSwitchShowsOnePageAndTakesItsFacing) {
  // Only this child is mirrored, by hand and without Flip_Menu. The switch takes items_Flip from
  // the page it opens, so the value goes from 1 to -1.
  menu->items_Contents[4]->object().child(1)->set_local_scale({-1.0f, 1.0f});
  menu->Item_Page_Switch(4);
  EXPECT_EQ(menu->selected, 4);
  EXPECT_FALSE(menu->items_Contents[0]->object().active_self());
  EXPECT_TRUE(menu->items_Contents[4]->object().active_self());
  EXPECT_EQ(menu->items_Flip, -1);

  h.audio().clear_played();
  menu->Item_Page_Switch(4);  // the page shown: nothing but the click
  EXPECT_TRUE(menu->items_Contents[4]->object().active_self());
  menu->Item_Page_Switch(9);  // no such page
  EXPECT_EQ(menu->selected, 4);
}

TEST_F(SideMenu, ThePausePageStopsTimeAndClosingBringsBackTheSpeedBefore) {
  // Normal, slow and stopped: each comes back when the page closes.
  enum Speed { kNormal, kSlow, kStopped };
  struct Case {
    const char* name;
    Speed set;
    float speed;
  };
  const Case cases[] = {
      {"normal", kNormal, 1.0f}, {"slow", kSlow, menu->slow_Time}, {"stopped", kStopped, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case leaves its own speed behind. Without this line the third case would start at 0.3,
    // where Speed_Stop_Game goes to 1 and not to 0.
    h.runtime().time().set_time_scale(1.0f);
    if (c.set == kSlow) menu->Toggle_Speed_Low();
    if (c.set == kStopped) menu->Speed_Stop_Game();
    ASSERT_EQ(time_scale(), c.speed);
    menu->Toggle_Pause_Menu();
    EXPECT_TRUE(pause_page->active_self());
    EXPECT_EQ(time_scale(), 0.0f);
    // Escape closes it as the button does.
    h.key("Escape", true);
    h.frame();
    // The key is let go for a frame, so that the next Escape is a new press and not one still
    // held.
    h.key("Escape", false);
    h.frame();
    EXPECT_FALSE(pause_page->active_self());
    EXPECT_EQ(time_scale(), c.speed);
  }
  // With the page closed, the same key opens it.
  h.key("Escape", true);
  h.frame();
  EXPECT_TRUE(pause_page->active_self());
  EXPECT_EQ(time_scale(), 0.0f);
}

TEST_F(SideMenu, ExitLoadsTheStartMenuAtFullSpeed) {
  bool loaded = false;
  // Exit loads index 0. The flag shows that the scene was really built, not just that the index
  // changed.
  h.runtime().register_scene(0, [&](engine::Scene& s) {
    loaded = true;
    s.create_object("start");
  });
  menu->Toggle_Speed_Low();
  menu->Toggle_Pause_Menu();  // leaving from the pause page, which stopped time
  menu->Exit();
  h.frame();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(h.runtime().scene_index(), 0);
  // Two speeds could leak into the start menu here: the 0 of the pause page and the slow speed
  // waiting beneath it. Exit must drop both.
  EXPECT_EQ(time_scale(), 1.0f);
}

TEST_F(SideMenu, LockedCardsSpawnNothingUntilUnlocked) {
  engine::Object& lock = h.create("Locked_img");
  auto& card = h.create("card").add_component<item_card>();
  card.Locked_img = &lock;
  card.living_index = 0;
  // The card must be in the list before start() runs, because start() gives it its controller and
  // settles whether it is open.
  menu->lockable_Living_Items.emplace_back(&card);
  menu->start();  // the cards are set up when the side menu starts
  EXPECT_TRUE(card.controller == menu);
  EXPECT_FALSE(card.is_open) << "no stored unlock";
  EXPECT_TRUE(lock.active_self());

  pointer_at({0.0f, -2.8f});
  card.BeginDrag_();
  EXPECT_FALSE(lc->on_Hold_Living);
  // Nothing is held after the refused begin, so this end must cope with an empty hand and record
  // no drop.
  card.EndDrag();
  EXPECT_TRUE(menu->game_Queue_Data.empty());

  // The list holds one card, so 0 is its only index; 3 must be logged and leave the card locked.
  menu->item_unlocked(3);
  EXPECT_TRUE(h.logged("Error in indexing here"));
  EXPECT_FALSE(card.is_open);
  menu->item_unlocked(0);
  EXPECT_TRUE(card.is_open);
  EXPECT_FALSE(lock.active_self());
  card.BeginDrag_();
  EXPECT_TRUE(lc->on_Hold_Living);
  card.EndDrag();
  EXPECT_EQ(lc->Livings.size(), 1u);
  EXPECT_EQ(menu->L_Q_count, 1);
}

TEST(UiRotate, TurnsAQuarterTurnASecondOnlyWhileOn) {
  engine::testing::Harness h(0.02f);
  engine::Object& o = h.create("spinner");
  auto& spin = o.add_component<ui_rotate>();
  spin.self = &o.add_component<engine::ui::Rect>();
  h.run_for(0.5f);
  EXPECT_FLOAT_EQ(o.local_rotation(), 0.0f);
  spin.rotate = true;
  h.run_for(1.0f);
  // The angle adds up frame by frame, so it lands near 90 and not exactly on it. The 2 degrees
  // allowed are about 0.02 s of turning, at 90 degrees a second.
  EXPECT_NEAR(o.local_rotation(), 90.0f, 2.0f);
}
