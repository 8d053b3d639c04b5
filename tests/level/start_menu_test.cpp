// The start menu: its three screens, the level buttons progress unlocks, the maps, the back key.
#include <gtest/gtest.h>

#include <functional>

#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/ads/ads.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "level/Start_Controller.h"
#include "progress/game_counter.h"
#include "sandbox/ui_rotate.h"

namespace {

// A start menu built from plain objects: three screens, a spinning bar and level buttons.
struct MenuRig {
  // The pointers below borrow objects from this harness's scene, so they are good only while that
  // scene stays loaded.
  engine::testing::Harness h;
  Start_Controller* sc = nullptr;
  engine::Object* main_screen = nullptr;
  engine::Object* maps = nullptr;
  engine::Object* levels = nullptr;
  ui_rotate* bar = nullptr;
  std::vector<engine::ui::Button*> buttons;

  // Stored progress has to be set before this call: the buttons take their state as the controller
  // comes alive, and tests read them right after it without running a frame.
  void build(int button_count = 5) {
    // Empty builders are enough, because the tests look only at which scene index was loaded.
    // Index 0 is the start menu, 1 to 3 are the maps, and 5 and 6 are the first two levels.
    for (int s : {0, 1, 2, 3, 5, 6}) h.runtime().register_scene(s, [](engine::Scene&) {});
    h.create("game_counter").add_component<game_counter>();
    engine::Object& o = h.create("Start_Controller");
    // Kept inactive until every field is wired; otherwise the controller would come alive with no
    // screens and an empty button list.
    o.set_active(false);
    sc = &o.add_component<Start_Controller>();
    sc->music = &h.create("Music").add_component<engine::AudioSource>();
    auto clip = std::make_shared<engine::ClipData>();
    clip->name = "click";
    sc->click_sound = engine::AudioClip(clip);
    main_screen = &h.create("main");
    maps = &h.create("maps");
    maps->set_active(false);
    levels = &h.create("levels");
    levels->set_active(false);
    sc->main_screen = main_screen;
    sc->chooseMap_ = maps;
    sc->Levels_Screen = levels;
    bar = &maps->add_component<ui_rotate>();
    sc->rotateBar = bar;
    for (int i = 0; i < button_count; ++i) {
      engine::Object& b = h.create("Level" + std::to_string(i), levels);
      b.add_component<engine::ui::Rect>();
      auto& button = b.add_component<engine::ui::Button>();
      // Only the first button starts usable, so any other usable button after activation was
      // unlocked by the controller.
      button.interactable = i == 0;
      buttons.push_back(&button);
      sc->levels.emplace_back(&button);
    }
    o.set_active(true);
  }

  [[nodiscard]] std::vector<bool> usable() const {
    std::vector<bool> out;
    for (auto* b : buttons) out.push_back(b->interactable);
    return out;
  }
  // Counts every clip played since the last clear, whatever its name, so another sound in a test
  // would raise it too.
  [[nodiscard]] int clicks() { return static_cast<int>(h.audio().played().size()); }
};

class StartMenu : public ::testing::Test, public MenuRig {};

// The stored number is a count of unlocked levels, so a value of 3 enables buttons 0, 1 and 2. The
// last two cases take the count past the list: 9 with five buttons and 5 with two must enable all
// of them without reaching beyond the end.
TEST(StartMenuLevels, ButtonsFollowTheUnlockedLevels) {
  struct Case {
    int stored;
    int buttons;
    std::vector<bool> want;
  };
  const Case cases[] = {
      {1, 5, {true, false, false, false, false}},
      {3, 5, {true, true, true, false, false}},
      {9, 5, {true, true, true, true, true}},
      {5, 2, {true, true}},
  };
  for (const Case& c : cases) {
    // A new rig for each case gives it its own store and progress object, so no unlocked level
    // carries over.
    MenuRig t;
    t.h.store().set("4AF77f0u9", c.stored);
    t.build(c.buttons);
    EXPECT_EQ(t.usable(), c.want) << c.stored << " unlocked";
    EXPECT_TRUE(t.h.ads().initialised);
  }
}

// Each of the four calls plays one clip, which gives 1 after the first and 4 at the end. The bar
// must turn only while the maps screen is up, so its flag is checked on the way in and on the way
// out.
TEST_F(StartMenu, ScreensMoveAsTheButtonsSay) {
  build();
  sc->btn_Play_();
  EXPECT_FALSE(main_screen->active_self());
  EXPECT_TRUE(maps->active_self());
  EXPECT_TRUE(bar->rotate);
  EXPECT_EQ(clicks(), 1);
  sc->btn_Mpa_Back();
  EXPECT_TRUE(main_screen->active_self());
  EXPECT_FALSE(maps->active_self());
  EXPECT_FALSE(bar->rotate);
  sc->Show_Levels_Mode();
  EXPECT_FALSE(main_screen->active_self());
  EXPECT_TRUE(levels->active_self());
  sc->Hide_Levels_Mode();
  EXPECT_TRUE(main_screen->active_self());
  EXPECT_FALSE(levels->active_self());
  EXPECT_EQ(clicks(), 4);
}

TEST_F(StartMenu, MapButtonsClickThenOpenTheirScene) {
  build();
  const std::function<void(Start_Controller&)> open[] = {[](Start_Controller& s) { s.Btn_Map1(); },
                                                         [](Start_Controller& s) { s.Btn_Map2(); },
                                                         [](Start_Controller& s) { s.Btn_Map3(); }};
  // The expected index steps with the buttons: Btn_Map1 opens 1, Btn_Map2 opens 2 and Btn_Map3
  // opens 3.
  int scene = 1;
  for (const auto& press : open) {
    h.audio().clear_played();
    // The scene's own controller goes with the first load; a loose one clicks and loads alike.
    Start_Controller local;
    // This controller sits on no object and has no music, clip or screens assigned here, so the
    // map calls must cope with unset fields.
    press(local);
    EXPECT_EQ(h.runtime().scene_index(), scene++);
  }
}

TEST_F(StartMenu, ALevelButtonGoesThroughTheProgressObject) {
  h.store().set("4AF77f0u9", 2);
  build();
  // Two levels are unlocked, so index 1 is allowed and opens scene 5 + 1 = 6.
  sc->Go_to_level(1);
  h.frame();
  EXPECT_EQ(h.runtime().scene_index(), 6);
  EXPECT_EQ(game_counter::Instance()->level_index, 1);
  // The scene load removed the first controller but not the progress object, which a new
  // controller must still reach. Index 3 would need four unlocked levels.
  Start_Controller later;
  later.Go_to_level(3);  // locked: the start menu
  EXPECT_EQ(h.runtime().scene_index(), 0);
}

TEST_F(StartMenu, TheBackKeyQuitsOnlyOnAndroid) {
  build();
  // The key is set down once and not released, so the press that did nothing for three frames must
  // quit in the first frame after the platform name changes.
  h.key("Escape", true);
  h.frame(3);
  EXPECT_FALSE(h.runtime().quit_requested());
  h.runtime().platform_name = "Android";
  h.frame();
  EXPECT_TRUE(h.runtime().quit_requested());
}

TEST(StartMenuScene, AFreshStoreOpensLevelOneOnly) {
  engine::testing::Harness h;
  content::register_game_sounds();
  content::register_scenes(h.runtime());
  h.runtime().load_scene(0);
  h.frame();
  // The real scene names its buttons from 1, unlike the rig above, which starts at 0.
  for (int i = 1; i <= 5; ++i) {
    engine::Object* b = h.scene().find("Level" + std::to_string(i));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_component<engine::ui::Button>()->interactable, i == 1) << i;
    engine::Object* lock = b->find_child("Lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->active_self(), i != 1) << i;
  }
  // Opening the menu with nothing stored also writes the first balance; the fallback of -1 would
  // show a missing key.
  EXPECT_EQ(h.store().get("Ci888", -1), 1);
}

// A browser tab cannot close itself: its start menu has no Exit, which would dead-end.
TEST(StartMenuScene, ExitIsOfferedOnlyWhereTheGameCanQuit) {
  for (bool can_quit : {true, false}) {
    engine::testing::Harness h;
    // Set before the load, since the scene decides while it is being built whether to create the
    // button. Finding Play as well shows that a missing Exit does not come from an empty scene.
    h.runtime().can_quit = can_quit;
    content::register_game_sounds();
    content::register_scenes(h.runtime());
    h.runtime().load_scene(0);
    h.frame();
    EXPECT_EQ(h.scene().find("Exit") != nullptr, can_quit);
    EXPECT_NE(h.scene().find("Play"), nullptr);
  }
}

// Keys mean nothing to a phone player: no keyboard hint in a level there.
TEST(LevelScene, TheKeyboardHintIsLeftOutOnATouchScreen) {
  for (bool touch : {false, true}) {
    engine::testing::Harness h;
    // The flag must be in place before the level is built, because the hint is then either created
    // or left out.
    h.runtime().input().touch_screen = touch;
    content::register_game_sounds();
    content::register_scenes(h.runtime());
    h.runtime().load_scene(5);
    h.frame();
    EXPECT_EQ(h.scene().find("KeysHint") != nullptr, !touch);
  }
}

}  // namespace
