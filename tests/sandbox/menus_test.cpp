// Item menu (double click, pause, actions, labels), tool selection and the tool menu.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "sandbox/toolMenu_Controller.h"
#include "sandbox_fixture.h"

using engine::Vec2;

// One selectable box and hand-made clicks. The click times are passed in, so gaps between clicks
// are exact and do not depend on how many frames run.
class ItemMenu : public SandboxScene {
 public:
  item* it = nullptr;
  void SetUp() override {
    SandboxScene::SetUp();
    it = &box("box", {0.0f, 0.0f});
    h.frame();
  }
  /// A double click on the item as the player makes it: press (select), click, press, click.
  void double_click(float t) {
    // The box is selected again before the second click because the first, being a single click,
    // clears the selection; without it the second click would have nothing to open the menu for.
    cc->set_Selected_item(it);
    cc->OnPointerClick(click_at(t));
    cc->set_Selected_item(it);
    cc->OnPointerClick(click_at(t + 0.2f));
  }
};

// The limit is exclusive: a gap of 0.49 opens the menu, 0.5 does not. The last row has a short
// enough gap but no selection, so it stays closed as well.
TEST_F(ItemMenu, DoubleClickOpensOnlyWithinHalfASecondAndWithASelection) {
  struct Case {
    float gap;
    bool second_press_selects;
    bool opens;
  };
  const Case cases[] = {
      {0.2f, true, true},  {0.49f, true, true},  {0.5f, true, false},
      {0.9f, true, false}, {0.2f, false, false},
  };
  float t = 10.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    cc->set_Selected_item(it);
    cc->OnPointerClick(click_at(t));
    EXPECT_FALSE(cc->an_item_selected);  // the first click is a single click
    if (c.second_press_selects) cc->set_Selected_item(it);
    cc->OnPointerClick(click_at(t + c.gap));
    EXPECT_EQ(menu_open(), c.opens);
    EXPECT_EQ(time_scale(), c.opens ? 0.0f : 1.0f);
    // The time is stamped by every click, whether or not it opened the menu.
    EXPECT_FLOAT_EQ(cc->lastTimeClick, t + c.gap);
    cc->reset_states();
    // Five seconds separate the cases, so the first click of one never pairs with the last click
    // of the one before.
    t += 5.0f;
  }
}

// The clicks are 0.2 apart and the item is selected, so the state alone keeps the menu shut and
// the game running.
TEST_F(ItemMenu, OnlyMoveStateOpensTheMenu) {
  for (int state :
       {cam_controll::POWER_STATE, cam_controll::REMOVE_STATE, cam_controll::ROPE_STATE}) {
    SCOPED_TRACE(state);
    cc->GAME_STATE = state;
    const float t = 20.0f + static_cast<float>(state) * 5.0f;
    double_click(t);
    EXPECT_FALSE(menu_open());
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(cc->lastTimeClick, t + 0.2f);
    // A click in the rope state only stamps the time; in the other two it clears the selection.
    EXPECT_EQ(cc->an_item_selected, state == cam_controll::ROPE_STATE);
    // The rope state leaves the selection in place, so it is dropped here before the next state is
    // tried.
    cc->an_item_selected = false;
  }
}

// The states are set on the item, not on the menu, so the labels show that opening reads them from
// the selection. Set states give the undo wording, and the slow speed of 0.3 drops to a full
// pause.
TEST_F(ItemMenu, OpeningShowsTheItemStatesAndPausesTheSlowGame) {
  it->is_Freezed = true;
  it->is_Auto = true;
  set_time_scale(0.3f);
  double_click(10.0f);
  ASSERT_TRUE(menu_open());
  EXPECT_EQ(time_scale(), 0.0f);
  EXPECT_EQ(menu->Freeze_Text->text, "Unfreeze");
  EXPECT_EQ(menu->DisableColl_Text->text, "Disable Collision");
  EXPECT_EQ(menu->Activate_Text->text, "Activate");
  EXPECT_EQ(menu->Auto_Text->text, "Stop Auto");
}

// Closing always sets the speed to 1 and does not bring back the 0.3 that was in force before the
// menu opened. Deleting is harmless to the later cases because the plain item only logs it.
TEST_F(ItemMenu, EveryWayOfClosingRestoresFullSpeed) {
  struct Case {
    const char* name;
    std::function<void(ItemMenu&)> close;
  };
  const std::vector<Case> cases = {
      {"delete", [](ItemMenu& f) { f.cc->item_Delete(); }},
      {"freeze", [](ItemMenu& f) { f.cc->item_Freeze(); }},
      {"collision", [](ItemMenu& f) { f.cc->item_DisableColl(); }},
      {"activate", [](ItemMenu& f) { f.cc->item_Activate(); }},
      {"auto", [](ItemMenu& f) { f.cc->item_Auto(); }},
      {"walk", [](ItemMenu& f) { f.cc->item_walk(); }},
      {"single click",
       [](ItemMenu& f) { f.cc->OnPointerClick(click_at(f.cc->lastTimeClick + 2)); }},
      {"click in power state",
       [](ItemMenu& f) {
         f.cc->GAME_STATE = cam_controll::POWER_STATE;
         // A gap of 0.1 would count as a double click in the move state; in the power state it
         // closes the menu instead.
         f.cc->OnPointerClick(click_at(f.cc->lastTimeClick + 0.1f));
       }},
      {"tool change", [](ItemMenu& f) { f.cc->Change_Game_State(cam_controll::REMOVE_STATE); }},
      {"reset", [](ItemMenu& f) { f.cc->reset_states(); }},
  };
  float t = 10.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some closing ways change the tool, and the menu opens only in the move state, so each case
    // sets it back first.
    cc->GAME_STATE = cam_controll::MOVE_STATE;
    set_time_scale(0.3f);
    double_click(t);
    ASSERT_TRUE(menu_open());
    c.close(*this);
    EXPECT_FALSE(menu_open());
    EXPECT_FALSE(cc->an_item_selected);
    EXPECT_EQ(time_scale(), 1.0f);
    t += 5.0f;
  }
}

// Each action also drops the selection, which is why the item is double-clicked again before the
// second one.
TEST_F(ItemMenu, ActionsApplyToTheSelectedItemOnly) {
  h.clear_log();
  double_click(10.0f);
  cc->item_Freeze();
  EXPECT_TRUE(it->is_Freezed);
  double_click(20.0f);
  cc->item_Auto();
  EXPECT_EQ(h.log_count("Gun Auto"), 1);

  // No selection: nothing is applied, the menu still closes and the game runs again.
  set_time_scale(0.0f);
  cc->item_Freeze();
  cc->item_Auto();
  EXPECT_TRUE(it->is_Freezed);
  EXPECT_EQ(h.log_count("Gun Auto"), 1);
  EXPECT_EQ(time_scale(), 1.0f);
}

// The selection is a reference that reads empty once the item is destroyed. The action is then
// skipped, but the menu must still close and the pause end, or the game would stay stopped.
TEST_F(ItemMenu, SelectionDestroyedMeanwhileIsSkipped) {
  double_click(10.0f);
  ASSERT_TRUE(menu_open());
  engine::destroy(it->object());
  h.frame();
  h.clear_log();
  cc->item_Delete();
  EXPECT_FALSE(h.logged("item delete"));
  EXPECT_FALSE(menu_open());
  EXPECT_EQ(time_scale(), 1.0f);
}

// The pause here does not come from the menu. A selection is enough for a single click or a tool
// change to end it.
TEST_F(ItemMenu, PausedFromElsewhereASingleClickOrToolChangeResumes) {
  for (int way = 0; way < 2; ++way) {
    set_time_scale(0.0f);
    cc->set_Selected_item(it);
    if (way == 0)
      cc->OnPointerClick(click_at(50.0f + static_cast<float>(way) * 5.0f));
    else
      cc->Change_Game_State(cam_controll::POWER_STATE);
    EXPECT_EQ(time_scale(), 1.0f) << way;
  }
  // Without a selection a single click leaves the pause alone.
  cc->GAME_STATE = cam_controll::MOVE_STATE;
  // The tool change above cleared the selection, and the click at 80 is far from the one at 50, so
  // this is a plain single click with nothing selected.
  set_time_scale(0.0f);
  cc->OnPointerClick(click_at(80.0f));
  EXPECT_EQ(time_scale(), 0.0f);
}

// Near the edges the panel would stick out if it were simply put at the pointer, so it has to be
// shifted inwards. The small slack only allows for float rounding.
TEST_F(ItemMenu, MenuIsPlacedAtThePointerAndKeptInsideItsParent) {
  struct Case {
    Vec2 screen;
  };
  const Case cases[] = {
      {{640.0f, 360.0f}}, {{1275.0f, 715.0f}}, {{2.0f, 3.0f}}, {{1200.0f, 10.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    cc->ClampToWindow(engine::Vec3(c.screen), menu->rect.get(), canvas);
    engine::ui::RectArea inner = menu->rect->overlay_rect();
    engine::ui::RectArea outer = canvas->overlay_rect();
    EXPECT_GE(inner.min.x, outer.min.x - 1e-3f);
    EXPECT_GE(inner.min.y, outer.min.y - 1e-3f);
    EXPECT_LE(inner.max.x, outer.max.x + 1e-3f);
    EXPECT_LE(inner.max.y, outer.max.y + 1e-3f);
  }
  // A point where the whole panel fits: the panel's pivot lands on it.
  cc->ClampToWindow(engine::Vec3(Vec2{640.0f, 360.0f}), menu->rect.get(), canvas);
  Vec2 at = menu->rect->screen_position();
  EXPECT_NEAR(at.x, 640.0f, 0.5f);
  EXPECT_NEAR(at.y, 360.0f, 0.5f);
  cc->ClampToWindow(engine::Vec3(Vec2{640.0f, 360.0f}), nullptr, canvas);  // no panel: nothing
}

using ToolState = SandboxScene;

// Indices from 3 up are all the rope state, and the rope type is the index minus 3: index 5 gives
// type 2. Other tools leave the type as it was.
TEST_F(ToolState, ToolIndicesSelectStatesAndRopeTypes) {
  struct Step {
    int index;
    int state;
    int rope_type;
    bool remove_shown;
  };
  // The order of the rows matters: index 2 comes right after index 4 to show that the remove tool
  // keeps rope type 1 and shows the rope removal marks again.
  const Step steps[] = {
      {2, cam_controll::REMOVE_STATE, 0, true}, {1, cam_controll::POWER_STATE, 0, false},
      {4, cam_controll::ROPE_STATE, 1, false},  {2, cam_controll::REMOVE_STATE, 1, true},
      {5, cam_controll::ROPE_STATE, 2, false},  {3, cam_controll::ROPE_STATE, 0, false},
      {0, cam_controll::MOVE_STATE, 0, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.index);
    cc->Change_Game_State(s.index);
    EXPECT_EQ(cc->GAME_STATE, s.state);
    EXPECT_EQ(drawer->rope_type, s.rope_type);
    EXPECT_EQ(drawer->ropes_remove_shown(), s.remove_shown);
  }
}

// Index 4 is the rope state with type 1, so choosing it twice is no change at all and must not
// close or resume anything.
TEST_F(ToolState, ToolInForceChangesNothingAnotherRopeTypeOnlyTheType) {
  item& it = box("box", {0.0f, 0.0f});
  h.frame();
  cc->Change_Game_State(4);
  // An open selection (and a pause) survives re-selecting the tool in force.
  cc->set_Selected_item(&it);
  set_time_scale(0.0f);
  cc->Change_Game_State(4);
  EXPECT_TRUE(cc->an_item_selected);
  EXPECT_EQ(time_scale(), 0.0f);
  EXPECT_EQ(drawer->rope_type, 1);

  // The state stays the same but the type goes from 1 to 3. That counts as a tool change, so the
  // selection is dropped and the game resumes.
  cc->Change_Game_State(6);
  EXPECT_EQ(cc->GAME_STATE, cam_controll::ROPE_STATE);
  EXPECT_EQ(drawer->rope_type, 3);
  EXPECT_FALSE(cc->an_item_selected);
  EXPECT_EQ(time_scale(), 1.0f);

  cc->Change_Game_State(cam_controll::POWER_STATE);
  cc->set_Selected_item(&it);
  cc->Change_Game_State(cam_controll::POWER_STATE);
  EXPECT_TRUE(cc->an_item_selected);
  // An index below zero is ignored and the tool in force stays.
  cc->Change_Game_State(-1);  // not a tool
  EXPECT_EQ(cc->GAME_STATE, cam_controll::POWER_STATE);
}

using RopeArming = SandboxScene;

// A press reaches the controller twice, once as a pointer event and once as the item's selection,
// and the order is not fixed. Whichever comes second has to complete the arming, with the pressed
// item as the start of the rope.
TEST_F(RopeArming, PressOnAnItemArmsTheDrawerInEitherEventOrder) {
  item& it = box("box", {0.0f, 0.0f});
  h.frame();
  cc->Change_Game_State(3);
  for (bool ui_first : {true, false}) {
    SCOPED_TRACE(ui_first);
    // The drawer is disarmed by hand so that the second order cannot pass on what the first one
    // left behind.
    drawer->tmp_Start_object.reset();
    drawer->can_draw = false;
    if (ui_first) {
      cc->OnPointerDown(click_at(0.0f));
      cc->set_Selected_item(&it);
    } else {
      cc->set_Selected_item(&it);
      cc->OnPointerDown(click_at(0.0f));
    }
    EXPECT_TRUE(cc->touching_Screen);
    EXPECT_TRUE(drawer->can_draw);
    EXPECT_TRUE(drawer->tmp_Start_object == &it);
    h.clear_log();
    // Releasing clears the touch, the selection and the armed drawer together. The log line stays
    // out because the start item is still selected at this moment.
    cc->OnPointerUp(click_at(0.1f));
    EXPECT_FALSE(cc->touching_Screen);
    EXPECT_FALSE(cc->an_item_selected);
    EXPECT_FALSE(drawer->can_draw);
    EXPECT_FALSE(h.logged("could happen yo"));
  }
}

// A start item left over from earlier is not enough to arm the drawer: the press itself has to
// select something.
TEST_F(RopeArming, PressOnEmptySceneArmsNothingAndReleaseEndsTheLine) {
  item& it = box("box", {0.0f, 0.0f});
  h.frame();
  drawer->tmp_Start_object = &it;
  cc->Change_Game_State(3);
  cc->OnPointerDown(click_at(0.0f));
  EXPECT_FALSE(drawer->can_draw);
  drawer->line_drawing = true;  // a line was begun while armed from elsewhere
  h.clear_log();
  cc->OnPointerUp(click_at(0.1f));
  EXPECT_FALSE(drawer->line_drawing);
  EXPECT_TRUE(h.logged("could happen yo"));  // released without the start item selected

  // In other states a release leaves the drawer alone.
  cc->Change_Game_State(cam_controll::MOVE_STATE);
  // The flag is raised by hand so that a release wrongly handled by the rope code would show as it
  // being cleared.
  drawer->can_draw = true;
  cc->OnPointerDown(click_at(1.0f));
  cc->OnPointerUp(click_at(1.1f));
  EXPECT_TRUE(drawer->can_draw);
}

// A bare menu with four labels is enough here, as the texts depend only on the states passed in
// and those stored from the call before.
TEST(ItemMenuLabels, LabelsFollowTheStatesAndAreWrittenOnlyOnAChange) {
  engine::testing::Harness h;
  engine::Object& o = h.create("menu");
  auto& menu = o.add_component<item_menu>();
  engine::ui::Label* labels[4];
  const char* start[] = {"Freeze", "Disable Collision", "Activate", "Auto"};
  for (int i = 0; i < 4; ++i) {
    labels[i] = &h.create(start[i], &o).add_component<engine::ui::Label>();
    labels[i]->text = start[i];
  }
  menu.Freeze_Text = labels[0];
  menu.DisableColl_Text = labels[1];
  menu.Activate_Text = labels[2];
  menu.Auto_Text = labels[3];

  // Same states as stored: no label is written.
  for (auto* l : labels) l->text = "untouched";
  menu.Set_Item_Texts(false, false, false, false);
  for (auto* l : labels) EXPECT_EQ(l->text, "untouched");

  // Only the freeze state changed: only its label.
  menu.Set_Item_Texts(true, false, false, false);
  EXPECT_EQ(labels[0]->text, "Unfreeze");
  for (int i = 1; i < 4; ++i) EXPECT_EQ(labels[i]->text, "untouched");

  // Freeze was already on, so its label is kept from the call before while the other three change.
  menu.Set_Item_Texts(true, true, true, true);
  EXPECT_EQ(labels[0]->text, "Unfreeze");
  EXPECT_EQ(labels[1]->text, "Enable Collision");
  EXPECT_EQ(labels[2]->text, "Deactivate");
  EXPECT_EQ(labels[3]->text, "Stop Auto");
  EXPECT_TRUE(menu.is_Freezed && menu.is_DisableColl && menu.is_Activated && menu.is_Auto);

  menu.Set_Item_Texts(false, false, false, false);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->text, start[i]);

  // The one-label rule returns the given state and survives a missing label.
  EXPECT_TRUE(menu.check_States(true, false, nullptr, "a", "b"));
  EXPECT_FALSE(menu.check_States(false, true, labels[0], "a", "b"));
  EXPECT_EQ(labels[0]->text, "b");
}

// A main button, a fold-out row and five tool buttons, each with its own picture, so the main
// button's picture tells which tool it was copied from.
class ToolMenu : public ::testing::Test {
 public:
  engine::testing::Harness h;
  toolMenu_Controller* tools = nullptr;
  engine::ui::Image* main_btn = nullptr;
  engine::Object* fold = nullptr;
  std::vector<engine::Texture> pictures;
  const engine::Color normal{0.2f, 0.4f, 0.6f, 1.0f};

  // Every call makes its own one-pixel texture data, so pictures with the same content still
  // differ by name.
  static engine::Texture picture(const std::string& name) {
    auto d = std::make_shared<engine::TextureData>();
    d->name = name;
    d->width = d->height = 1;
    d->rgba = {0xffffffffu};
    return engine::Texture(d);
  }
  void SetUp() override {
    engine::Object& o = h.create("tools");
    tools = &o.add_component<toolMenu_Controller>();
    main_btn = &h.create("main", &o).add_component<engine::ui::Image>();
    // The colour has to be set before the first frame, because the menu takes it as its normal
    // tint when it starts.
    main_btn->color = normal;
    main_btn->texture = picture("start");
    fold = &h.create("fold", &o);
    tools->ToolMenu = fold;
    tools->mainBtn = main_btn;
    for (int i = 0; i < 5; ++i) {
      pictures.push_back(picture("tool" + std::to_string(i)));
      auto& img = h.create("btn", fold).add_component<engine::ui::Image>();
      img.texture = pictures.back();
      tools->tool_btns.emplace_back(&img);
    }
    h.frame();
  }
};

// Tool 3 turns the main button white; tool 1 brings back the tint stored at the start.
TEST_F(ToolMenu, PictureAndTintFollowTheSelectedTool) {
  EXPECT_EQ(tools->normal_color, normal);
  tools->Tool_Select_(0);  // in force already
  EXPECT_EQ(main_btn->texture.name(), "start");

  tools->Tool_Select_(3);
  EXPECT_EQ(tools->selected, 3);
  EXPECT_EQ(main_btn->texture, pictures[3]);
  EXPECT_EQ(main_btn->color, (engine::Color{1, 1, 1, 1}));

  tools->Tool_Select_(1);
  EXPECT_EQ(main_btn->texture, pictures[1]);
  EXPECT_EQ(main_btn->color, normal);

  // Black is a colour the menu would not set here, so it surviving shows that choosing the tool in
  // force writes nothing.
  main_btn->color = {0, 0, 0, 1};
  tools->Tool_Select_(1);
  EXPECT_EQ(main_btn->color, (engine::Color{0, 0, 0, 1}));

  // Only indices 0 to 4 have a button. The selection still moves to 9, but no picture is read past
  // the end of the list.
  tools->Tool_Select_(9);  // no such button: the picture stays
  EXPECT_EQ(tools->selected, 9);
  EXPECT_EQ(main_btn->texture, pictures[1]);
}

// active_self() reads the row's own switch, so the result does not depend on whether its parents
// are active.
TEST_F(ToolMenu, MainButtonFoldsTheRowOutAndIn) {
  ASSERT_TRUE(fold->active_self());
  tools->Toggle_ToolMenu();
  EXPECT_FALSE(fold->active_self());
  tools->Toggle_ToolMenu();
  EXPECT_TRUE(fold->active_self());
}
