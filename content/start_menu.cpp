/*
 * Builds the start scene in one top-down pass: progress objects, camera, music source and canvas,
 * then the full-size screens that lie over one another under that canvas. One Start_Controller is
 * the hub. It is created before the buttons because their callbacks bind to it, and it receives
 * the screens only at the end, when they all exist. The map and levels screens are filled first
 * and then switched off, which leaves the main screen showing. Layout is in units of a 1280 by 720
 * design, with negative offsets from the top edge going down.
 */
#include "content/start_menu.h"

#include <string>

#include "content/menu_palette.h"
#include "content/progress_art.h"
#include "content/settings_page.h"
#include "engine/audio/audio.h"
#include "engine/core/weak_bind.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "level/Start_Controller.h"
#include "level/lock_badge.h"
#include "progress/Ads_Controller.h"
#include "progress/Settings_Page.h"
#include "progress/game_counter.h"
#include "sandbox/ui_rotate.h"

namespace content {

namespace ui = engine::ui;

namespace {

using engine::Color;
using engine::Vec2;
using palette::kBlue;
using palette::kCentre;
using palette::kGreen;
using palette::kGrey;

// Returns the screen active, so a caller that wants it hidden must switch it off itself. The 1280
// by 720 size is the design size; fill_parent then stretches the screen and its backdrop over the
// whole canvas.
engine::Object& screen(engine::Scene& scene, const std::string& name, engine::Object& canvas,
                       Color backdrop) {
  engine::Object& s = ui::create_control(
      scene, &canvas,
      {.name = name, .anchor = kCentre, .pivot = kCentre, .offset = {}, .size = {1280, 720}});
  s.get_component<engine::ui::Rect>()->fill_parent = true;
  s.add_component<engine::ui::Panel>().color = backdrop;
  return s;
}

// The offset y runs from the parent's top edge, so it is negative for text on screen. Both boxes
// are 1.3 times the font size tall, for example 156 units for size 120. The shadow is created
// first so that the bright copy comes after it.
void title(engine::Scene& scene, engine::Object& parent, const std::string& text, float y,
           float size) {
  // A dark copy a few units down reads as a drop shadow.
  ui::create_label(scene, parent,
                   {.name = "TitleShadow",
                    .anchor = {0.5f, 1.0f},
                    .offset = {4, y - 5},
                    .size = {900, size * 1.3f}},
                   {.text = text, .font_size = size, .color = {0.05f, 0.05f, 0.08f, 0.8f}});
  ui::create_label(
      scene, parent,
      {.name = "Title", .anchor = {0.5f, 1.0f}, .offset = {0, y}, .size = {900, size * 1.3f}},
      {.text = text, .font_size = size, .color = {1.0f, 0.86f, 0.3f, 1.0f}});
}

}  // namespace

// Each component sits on an object of its own, so a duplicate that removes itself takes nothing
// else with it. No check for existing copies is made here.
void add_progress_objects(engine::Scene& scene) {
  scene.create_object("game_counter").add_component<game_counter>();
  scene.create_object("Ads_Controller").add_component<Ads_Controller>();
}

void build_start_menu(engine::Scene& scene) {
  add_progress_objects(scene);

  engine::Object& cam_obj = scene.create_object("Main Camera");
  cam_obj.tag = "MainCamera";
  auto& cam = cam_obj.add_component<engine::Camera>();
  cam.orthographic_size = 5.0f;
  cam.background = {0.12f, 0.13f, 0.18f, 1.0f};

  // The source gets no clip here; the controller is handed a pointer to it below.
  engine::Object& sound = scene.create_object("Music");
  auto& music = sound.add_component<engine::AudioSource>();

  // The null parent makes this the root control. It takes no raycasts, so the empty canvas does
  // not catch presses itself.
  engine::Object& canvas = ui::create_control(scene, nullptr,
                                              {.name = "Canvas",
                                               .anchor = kCentre,
                                               .pivot = kCentre,
                                               .offset = {},
                                               .size = {1280, 720},
                                               .raycast = false});
  canvas.get_component<engine::ui::Rect>()->fill_parent = true;
  // Menu screens are laid out as wholes; the layout settings are for the play screens.
  canvas.get_component<engine::ui::Rect>()->follows_layout = false;

  // sc is used down to the end of this function, so the component must stay alive at the same
  // address while the rest of the scene is built.
  auto& sc = scene.create_object("Start_Controller").add_component<Start_Controller>();
  sc.music = &music;
  // This is a plain lookup that does not register anything, so the game's sounds must be
  // registered before the menu is built for the click to be found.
  sc.click_sound = engine::find_clip("click");
  // Callbacks hold this reference instead of a plain pointer, so a click that comes after the
  // controller is gone has nothing to call.
  engine::Ref<Start_Controller> ref(&sc);

  // Main screen: title, three ragdolls, play, levels and exit.
  engine::Object& main = screen(scene, "Main_Screen", canvas, {0.14f, 0.16f, 0.22f, 1.0f});
  title(scene, main, "Ragyard", -110, 120);
  ui::create_label(
      scene, main,
      {.name = "Subtitle", .anchor = {0.5f, 1.0f}, .offset = {0, -215}, .size = {700, 40}},
      {.text = "a ragdoll sandbox", .font_size = 30, .color = {0.75f, 0.78f, 0.86f, 1.0f}});
  // These four arrays are read with the same index, so another figure needs an entry in each of
  // them and a higher loop bound.
  const Color bodies[] = {{0.85f, 0.3f, 0.25f, 1}, {0.3f, 0.6f, 0.85f, 1}, {0.4f, 0.75f, 0.35f, 1}};
  // Position and height belong together: each figure's lower edge meets the floor line at -190.
  // That is -70 - 240/2, -90 - 200/2 and -80 - 220/2, so changing a height means moving its spot
  // too.
  const Vec2 spots[] = {{-470, -70}, {-340, -90}, {440, -80}};
  const float heights[] = {240, 200, 220};
  const float builds[] = {1.0f, 0.85f, 1.3f};
  for (int i = 0; i < 3; ++i) {
    const std::string tag = "menu_" + std::to_string(i);
    ui::create_image(scene, main,
                     {.name = "Ragdoll_" + std::to_string(i),
                      .anchor = kCentre,
                      .offset = spots[i],
                      .size = {heights[i] * 0.5f, heights[i]}},
                     {.texture = figure_texture(tag, bodies[i], builds[i])});
  }
  ui::create_image(scene, main,
                   {.name = "Floor", .anchor = kCentre, .offset = {0, -190}, .size = {1280, 8}},
                   {.texture = {}, .color = {0.3f, 0.32f, 0.4f, 1.0f}});
  ui::create_button(scene, main,
                    {.name = "Play", .anchor = kCentre, .offset = {0, -20}, .size = {320, 96}},
                    {.color = kGreen,
                     .caption = "Play",
                     .font_size = 48,
                     .on_click = engine::bind_weak(ref, &Start_Controller::btn_Play_)});
  // For fingers every button is at least kFinger tall.
  const bool touch = engine::ui::current_touch_layout();
  constexpr float kFinger = 88.0f;
  ui::create_button(scene, main,
                    {.name = "Levels",
                     .anchor = kCentre,
                     .offset = {0, -130},
                     .size = {320, touch ? kFinger : 80.0f}},
                    {.color = kBlue,
                     .caption = "Levels",
                     .font_size = 38,
                     .on_click = engine::bind_weak(ref, &Start_Controller::Show_Levels_Mode)});
  // A browser tab cannot be closed by the page: there Exit would only end in a dead page.
  if (!engine::Runtime::has_current() || engine::Runtime::current().can_quit)
    ui::create_button(scene, main,
                      {.name = "Exit", .anchor = kCentre, .offset = {0, -230}, .size = {220, 64}},
                      {.color = kGrey,
                       .caption = "Exit",
                       .font_size = 30,
                       .on_click = engine::bind_weak(ref, &Start_Controller::btn_Exit)});
  // The click handler keeps a copy of this reference and tests it on every click, so a page that
  // has been destroyed is skipped.
  engine::Ref<Settings_Page> settings(&build_settings_page(scene, canvas));
  // The taller touch button also sits 8 units lower to keep nearly the same top margin: -64 + 44
  // gives -20, against -56 + 32 = -24 without touch.
  ui::create_button(
      scene, main,
      {.name = "SettingsButton",
       .anchor = {1.0f, 1.0f},
       .offset = touch ? Vec2{-140, -64} : Vec2{-140, -56},
       .size = {220, touch ? kFinger : 64.0f}},
      {.color = kGrey, .caption = "Settings", .font_size = 30, .on_click = [settings] {
         if (Settings_Page* p = settings.get()) p->Open();
       }});

  // Map choice: a picture per map, a spinning coin beside the title, back.
  engine::Object& maps = screen(scene, "ChooseMap", canvas, {0.12f, 0.18f, 0.2f, 1.0f});
  title(scene, maps, "Choose a map", -80, 72);
  auto& bar = ui::create_image(
      scene, maps,
      {.name = "RotateBar", .anchor = {0.5f, 1.0f}, .offset = {-340, -80}, .size = {70, 70}},
      {.texture = progress_texture("coin")});
  // The spinner works on the Rect it is given, here the coin's own, and the controller gets a
  // pointer to the spinner as well.
  auto& spin = bar.object().add_component<ui_rotate>();
  spin.self = bar.object().get_component<engine::ui::Rect>();
  spin.rotate_speed = 2.0f;
  sc.rotateBar = &spin;
  const char* names[] = {"Warehouse", "Desert", "Night"};
  // Entry i must open the map called names[i], because the loop below pairs the two arrays by
  // index alone.
  void (Start_Controller::*open[])() = {&Start_Controller::Btn_Map1, &Start_Controller::Btn_Map2,
                                        &Start_Controller::Btn_Map3};
  for (int i = 0; i < 3; ++i) {
    // Gives centres at -380, 0 and 380; cards 330 wide then leave gaps of 50.
    const float x = -380.0f + 380.0f * static_cast<float>(i);
    auto& card = ui::create_button(
        scene, maps,
        {.name = "Map" + std::to_string(i + 1),
         .anchor = kCentre,
         .offset = {x, 20},
         .size = {330, 250}},
        {.color = {0.22f, 0.24f, 0.3f, 1.0f}, .on_click = engine::bind_weak(ref, open[i])});
    // Picture and name are children of the card and move with it. The picture reaches up to 22 +
    // 94 = 116 and the name down to -120, both inside the card's half height of 125. Texture names
    // count from 1, the loop from 0.
    ui::create_image(scene, card.object(),
                     {.name = "Picture", .anchor = kCentre, .offset = {0, 22}, .size = {300, 188}},
                     {.texture = progress_texture("map_" + std::to_string(i + 1))});
    ui::create_label(scene, card.object(), {.name = "Name", .offset = {0, -100}, .size = {300, 40}},
                     {.text = names[i], .font_size = 30});
  }
  ui::create_button(scene, maps,
                    {.name = "Back",
                     .anchor = {0.5f, 0.0f},
                     .offset = {0, 90},
                     .size = {240, touch ? kFinger : 72.0f}},
                    {.color = kGrey,
                     .caption = "Back",
                     .font_size = 32,
                     .on_click = engine::bind_weak(ref, &Start_Controller::btn_Mpa_Back)});
  // Switched off only after it is filled; the controller's pointer to it still works for showing
  // it later.
  maps.set_active(false);

  // Levels: five numbered buttons; all but the first start locked.
  engine::Object& lv = screen(scene, "Levels_Screen", canvas, {0.16f, 0.13f, 0.2f, 1.0f});
  title(scene, lv, "Levels", -80, 80);
  for (int i = 0; i < 5; ++i) {
    // Centres run from -440 to 440 in steps of 220, so five buttons 170 wide have gaps of 50 and
    // end at 525, inside the half width of 640.
    const float x = -440.0f + 220.0f * static_cast<float>(i);
    // Go_to_level needs an argument, so the handler is a lambda that tests the reference itself.
    // It captures i by value and passes a zero-based index: the button captioned 3 calls
    // Go_to_level(2).
    engine::Ref<Start_Controller> r(&sc);
    auto& b = ui::create_button(
        scene, lv,
        {.name = "Level" + std::to_string(i + 1),
         .anchor = kCentre,
         .offset = {x, 20},
         .size = {170, 170}},
        {.color = kBlue, .caption = std::to_string(i + 1), .font_size = 72, .on_click = [r, i] {
           if (Start_Controller* s = r.get()) s->Go_to_level(i);
         }});
    // This test and the one that shows the lock picture must agree, or a button would look locked
    // while taking clicks, or the reverse.
    b.interactable = i == 0;
    auto& lock = ui::create_image(
        scene, b.object(),
        {.name = "Lock", .anchor = {1.0f, 0.0f}, .offset = {-26, 30}, .size = {64, 64}},
        {.texture = progress_texture("lock")});
    // The badge gets both the button and its lock picture, which are created just above for this
    // reason.
    auto& badge = b.object().add_component<lock_badge>();
    badge.button = &b;
    badge.lock = &lock.object();
    lock.object().set_active(i != 0);
    // Buttons are appended in level order, so position i in the list matches the index that button
    // i passes to Go_to_level.
    sc.levels.emplace_back(&b);
  }
  ui::create_label(scene, lv,
                   {.name = "Hint", .anchor = {0.5f, 0.0f}, .offset = {0, 150}, .size = {800, 40}},
                   {.text = "Win a level to open the next one",
                    .font_size = 28,
                    .color = {0.75f, 0.75f, 0.85f, 1.0f}});
  ui::create_button(scene, lv,
                    {.name = "Back",
                     .anchor = {0.5f, 0.0f},
                     .offset = {0, 70},
                     .size = {240, touch ? kFinger : 72.0f}},
                    {.color = kGrey,
                     .caption = "Back",
                     .font_size = 32,
                     .on_click = engine::bind_weak(ref, &Start_Controller::Hide_Levels_Mode)});
  lv.set_active(false);

  // The controller has no screens from this function until here, so nothing above may call its
  // screen-switching methods directly; binding them to buttons is fine because they run on a later
  // click.
  sc.main_screen = &main;
  sc.chooseMap_ = &maps;
  sc.Levels_Screen = &lv;
}

}  // namespace content
