/*
 * Lays out everything a level shows over its course: two sticks, a row of action buttons, the
 * titles, and the pause, lost and won pages. One call builds it all on a single canvas and stores
 * what must be reached later in the side menu and in its level setup. Control then runs the other
 * way: a press looks up the menu through a Ref and calls one of its methods, so no game rule is
 * decided here. The pages and the swap button are built complete and left inactive.
 */
#include "content/level_ui.h"

#include <string>

#include "content/capture_ui.h"
#include "content/level_art.h"
#include "content/settings_page.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "level/level_setup.h"
#include "progress/Settings_Page.h"
#include "sandbox/SideMenu_Controller.h"

namespace content {

namespace ui = engine::ui;

namespace {

using engine::Color;
using engine::Vec2;
using Menu = engine::Ref<SideMenu_Controller>;

const Color kWhite{1, 1, 1, 1};
const Color kGold{1.0f, 0.86f, 0.3f, 1.0f};
const Color kGreen{0.25f, 0.62f, 0.32f, 1.0f};
const Color kBlue{0.25f, 0.45f, 0.75f, 1.0f};
const Color kRed{0.75f, 0.28f, 0.26f, 1.0f};
const Color kGrey{0.35f, 0.36f, 0.42f, 1.0f};

// The pivot is the middle of the base, so `offset` runs from the canvas corner given by `anchor`
// to the centre of the stick. The reference returned is what the menu stores.
engine::ui::Joystick& stick(engine::Scene& scene, const std::string& name, engine::Object& canvas,
                            Vec2 anchor, Vec2 offset) {
  engine::Object& base = ui::create_control(scene, &canvas,
                                            {.name = name,
                                             .anchor = anchor,
                                             .pivot = {0.5f, 0.5f},
                                             .offset = offset,
                                             .size = {240, 240}});
  auto& img = base.add_component<engine::ui::Image>();
  img.texture = level_texture("joy_base");
  img.color = kWhite;
  auto& joy = base.add_component<engine::ui::Joystick>();
  joy.radius = 90.0f;
  // The knob is the first child control: the stick moves it.
  ui::create_image(scene, base,
                   {.name = "Knob", .anchor = {0.5f, 0.5f}, .offset = {}, .size = {100, 100}},
                   {.texture = level_texture("joy_knob")});
  return joy;
}

// Anchored to the bottom right corner with y pointing up, so offsets take a negative x and a
// positive y to land on the canvas. The callback is moved into the button; a caller needs the
// returned reference only to change the button afterwards, as the swap button does.
engine::ui::Button& round_button(engine::Scene& scene, const std::string& name,
                                 engine::Object& canvas, const char* picture, Vec2 offset,
                                 Vec2 size, std::function<void()> fn) {
  engine::Object& obj = ui::create_control(scene, &canvas,
                                           {.name = name,
                                            .anchor = {1.0f, 0.0f},
                                            .pivot = {0.5f, 0.5f},
                                            .offset = offset,
                                            .size = size});
  auto& img = obj.add_component<engine::ui::Image>();
  img.texture = level_texture(picture);
  img.color = kWhite;
  auto& b = obj.add_component<engine::ui::Button>();
  b.normal_color = kWhite;
  b.add_listener(std::move(fn));
  return b;
}

// Common base of the pause, lost and won pages. Its children are placed from the centre of the
// page, and all three pages share one sorting order. The page comes back active, so the caller has
// to hide it once it is filled.
engine::Object& screen(engine::Scene& scene, const std::string& name, engine::Object& canvas,
                       Color backdrop) {
  engine::Object& s = ui::create_control(scene, &canvas,
                                         {.name = name,
                                          .anchor = {0.5f, 0.5f},
                                          .pivot = {0.5f, 0.5f},
                                          .offset = {},
                                          .size = {1280, 720}});
  s.get_component<engine::ui::Rect>()->fill_parent = true;
  s.get_component<engine::ui::Rect>()->sorting_order = 20;
  s.add_component<engine::ui::Panel>().color = backdrop;
  return s;
}

// The shadow is a separate label made before the title, 4 to the right and 5 down, and only the
// title is returned. Text changed later through that reference would leave the old words in the
// shadow, so a title that is rewritten has to pass `shadow` as false, as the lost screen does.
engine::ui::Label& title(engine::Scene& scene, engine::Object& parent, const std::string& text,
                         float y, Color c, bool shadow = true) {
  if (shadow)
    ui::create_label(scene, parent,
                     {.name = "TitleShadow", .offset = {4, y - 5}, .size = {900, 96}},
                     {.text = text, .font_size = 72, .color = {0.05f, 0.05f, 0.08f, 0.8f}});
  return ui::create_label(scene, parent, {.name = "Title", .offset = {0, y}, .size = {900, 96}},
                          {.text = text, .font_size = 72, .color = c});
}

}  // namespace

void add_level_controls(engine::Scene& scene, engine::Object& canvas, SideMenu_Controller& menu,
                        int level_number) {
  // Each callback below copies this Ref and tests it at the moment of the press, so a button that
  // outlives the menu does nothing instead of calling through a dead pointer.
  Menu m(&menu);
  // The 240 wide base is centred 180 from both edges, so it covers 60 to 300 along each; the aim
  // stick mirrors it on the right.
  menu.joy = &stick(scene, "MoveStick", canvas, {0.0f, 0.0f}, {180, 180});
  menu.AimJoy = &stick(scene, "AimStick", canvas, {1.0f, 0.0f}, {-180, 180});

  // Measured from the right edge, the aim stick ends at 300, attack covers 340 to 460, jump 505 to
  // 615 and swap 670 to 770. Enlarging or moving one of them has to keep these gaps, or touches
  // meant for one control will land on its neighbour.
  round_button(scene, "Attack", canvas, "btn_attack", {-400, 110}, {120, 120}, [m] {
    if (SideMenu_Controller* s = m.get()) s->Attack_btn();
  });
  round_button(scene, "Jump", canvas, "btn_jump", {-560, 120}, {110, 110}, [m] {
    if (SideMenu_Controller* s = m.get()) s->Jump_();
  });
  engine::ui::Button& swap =
      round_button(scene, "SwapWeapon", canvas, "btn_swap", {-720, 100}, {100, 100}, [m] {
        if (SideMenu_Controller* s = m.get()) s->Swipe_Weopon();
      });
  // The hint is a child of the button, so switching the button on or off takes the word with it.
  ui::create_label(scene, swap.object(),
                   {.name = "SwapHint", .offset = {0, -62}, .size = {120, 30}},
                   {.text = "Take", .font_size = 22, .color = kWhite});
  // The menu receives the whole object rather than the Button component, because showing and
  // hiding works on objects. It starts hidden.
  menu.Swipe_Weopn_Button = &swap.object();
  swap.object().set_active(false);

  // The shadow keeps the title readable where a cloud passes behind it.
  ui::create_label(
      scene, canvas,
      {.name = "LevelTitleShadow", .anchor = {0.5f, 1.0f}, .offset = {3, -43}, .size = {400, 56}},
      {.text = "Level " + std::to_string(level_number),
       .font_size = 40,
       .color = {0.05f, 0.05f, 0.08f, 0.7f}});
  ui::create_label(
      scene, canvas,
      {.name = "LevelTitle", .anchor = {0.5f, 1.0f}, .offset = {0, -40}, .size = {400, 56}},
      {.text = "Level " + std::to_string(level_number), .font_size = 40, .color = kWhite});
  // Read once, here. If it is null, the hint, the lost labels and the win summary are still built
  // but nobody is told about them, and setting it after this call does not make up for that.
  level_setup* setup = menu.level_controlls.get();
  // Keys mean nothing on a phone; elsewhere the hint waits for the first key.
  if (!engine::Runtime::has_current() || !engine::input().touch_screen) {
    // The condition asks for a runtime first, so `input()` is not reached without one; in that
    // case the hint is built as well.
    engine::ui::Label& keys = ui::create_label(
        scene, canvas,
        {.name = "KeysHint", .anchor = {0.5f, 0.0f}, .offset = {0, 24}, .size = {760, 30}},
        {.text = "A/D walk   W/S aim   Space jump   Return shoot   Esc pause",
         .font_size = 20,
         .color = {1, 1, 1, 0.75f}});
    // On a touch screen this line is skipped and `keys_hint` keeps its earlier value, so code that
    // uses it cannot count on a label being there.
    if (setup) setup->keys_hint = &keys.object();
  }

  // Pause page: the pause button or Escape.
  engine::Object& pause_btn = ui::create_control(scene, &canvas,
                                                 {.name = "PauseButton",
                                                  .anchor = {1.0f, 1.0f},
                                                  .pivot = {0.5f, 0.5f},
                                                  .offset = {-56, -56},
                                                  .size = {72, 72}});
  // Built by hand because `round_button` is tied to the bottom right corner and this one hangs
  // from the top right.
  auto& pimg = pause_btn.add_component<engine::ui::Image>();
  pimg.texture = level_texture("btn_pause");
  pimg.color = kWhite;
  auto& pb = pause_btn.add_component<engine::ui::Button>();
  pb.normal_color = kWhite;
  // The Resume button calls the same toggle, so opening and closing the page share one path in the
  // menu.
  pb.add_listener([m] {
    if (SideMenu_Controller* s = m.get()) s->Toggle_Pause_Menu();
  });
  engine::Object& pause = screen(scene, "Pause_Page", canvas, {0.05f, 0.05f, 0.08f, 0.7f});
  // Buttons from the top down, 90 apart: the page has room below for two more. Grown for
  // fingers, the column sits a little higher to stay clear of a phone's home bar.
  const float lift = engine::ui::current_touch_layout() ? 12.0f : 0.0f;
  title(scene, pause, "Paused", 230 + lift, kGold);
  // Buttons 76 high at steps of 90 leave 14 between neighbours. The centres are 110, 20, -70 and
  // -160, or 122, 32, -58 and -148 with the touch lift; every item must add `lift`, or the spacing
  // breaks on touch layouts only.
  ui::create_button(
      scene, pause,
      {.name = "Resume", .anchor = {0.5f, 0.5f}, .offset = {0, 110 + lift}, .size = {360, 76}},
      {.color = kGreen, .caption = "Resume", .on_click = [m] {
         if (SideMenu_Controller* s = m.get()) s->Toggle_Pause_Menu();
       }});
  ui::create_button(
      scene, pause,
      {.name = "Restart", .anchor = {0.5f, 0.5f}, .offset = {0, 20 + lift}, .size = {360, 76}},
      {.color = kBlue, .caption = "Restart", .on_click = [m] {
         if (SideMenu_Controller* s = m.get()) s->Restart();
       }});
  ui::create_button(
      scene, pause,
      {.name = "Exit", .anchor = {0.5f, 0.5f}, .offset = {0, -70 + lift}, .size = {360, 76}},
      {.color = kRed, .caption = "Exit to menu", .on_click = [m] {
         if (SideMenu_Controller* s = m.get()) s->Exit();
       }});
  // The settings page is built once, on the canvas rather than inside the pause page, and the
  // button merely opens it. The callback holds it by Ref for the same reason as the menu.
  engine::Ref<Settings_Page> settings(&build_settings_page(scene, canvas));
  ui::create_button(
      scene, pause,
      {.name = "Settings", .anchor = {0.5f, 0.5f}, .offset = {0, -160 + lift}, .size = {360, 76}},
      {.color = kBlue, .caption = "Settings", .on_click = [settings] {
         if (Settings_Page* p = settings.get()) p->Open();
       }});
  // -250 is the next step of 90 below Settings, so the captions continue the column and move with
  // the same lift.
  build_capture_captions(scene, canvas, pause, {0, -250 + lift});
  menu.Pause_Page = &pause;
  pause.set_active(false);

  // Lost screen: revive for a video, or start again.
  engine::Object& lost = screen(scene, "LostScreen", canvas, {0.25f, 0.04f, 0.04f, 0.72f});
  // The level fills in why it was lost.
  engine::ui::Label& lost_title =
      title(scene, lost, "You died", 190, {1.0f, 0.45f, 0.4f, 1.0f}, false);
  engine::ui::Label& offer =
      ui::create_label(scene, lost, {.name = "Offer", .offset = {0, 100}, .size = {900, 44}},
                       {.text = "Watch a video to get back up", .font_size = 30, .color = kWhite});
  // Without a setup, the lost screen simply keeps the default wording given above.
  if (setup) {
    setup->lost_title = &lost_title;
    setup->lost_reason = &offer;
  }
  ui::create_button(scene, lost,
                    {.name = "Revive", .anchor = {0.5f, 0.5f}, .offset = {0, 0}, .size = {380, 90}},
                    {.color = kGreen, .caption = "Revive", .on_click = [m] {
                       if (SideMenu_Controller* s = m.get()) s->revive();
                     }});
  // The two lower buttons line up with the edges of Revive: centred at -100 and 100 and 180 wide,
  // they cover -190 to -10 and 10 to 190, the same 380 as the button above with 20 between them.
  ui::create_button(
      scene, lost,
      {.name = "Restart", .anchor = {0.5f, 0.5f}, .offset = {-100, -110}, .size = {180, 70}},
      {.color = kBlue, .caption = "Restart", .on_click = [m] {
         if (SideMenu_Controller* s = m.get()) s->Restart();
       }});
  ui::create_button(
      scene, lost,
      {.name = "Exit", .anchor = {0.5f, 0.5f}, .offset = {100, -110}, .size = {180, 70}},
      {.color = kGrey, .caption = "Menu", .on_click = [m] {
         if (SideMenu_Controller* s = m.get()) s->Exit();
       }});
  menu.LostScreen = &lost;
  lost.set_active(false);

  // Won screen: on to the next level, or play this one again.
  engine::Object& won = screen(scene, "WinScreen", canvas, {0.04f, 0.16f, 0.06f, 0.72f});
  // This wording is not handed to the level setup, so the title can keep its shadow.
  title(scene, won, "Level complete!", 190, kGold);
  engine::ui::Label& summary =
      ui::create_label(scene, won, {.name = "Summary", .offset = {0, 110}, .size = {900, 50}},
                       {.text = "", .font_size = 34, .color = kWhite});
  if (setup) setup->win_summary = &summary;
  // Same arrangement as the lost screen, set 20 higher for the large button and 10 higher for the
  // pair below it, which leaves 40 between the rows instead of 30.
  ui::create_button(scene, won,
                    {.name = "Next", .anchor = {0.5f, 0.5f}, .offset = {0, 20}, .size = {380, 90}},
                    {.color = kGreen, .caption = "Next level", .on_click = [m] {
                       if (SideMenu_Controller* s = m.get()) s->Next_Level();
                     }});
  ui::create_button(
      scene, won,
      {.name = "Restart", .anchor = {0.5f, 0.5f}, .offset = {-100, -100}, .size = {180, 70}},
      {.color = kBlue, .caption = "Restart", .on_click = [m] {
         if (SideMenu_Controller* s = m.get()) s->Restart();
       }});
  ui::create_button(
      scene, won,
      {.name = "Exit", .anchor = {0.5f, 0.5f}, .offset = {100, -100}, .size = {180, 70}},
      {.color = kGrey, .caption = "Menu", .on_click = [m] {
         if (SideMenu_Controller* s = m.get()) s->Exit();
       }});
  menu.WinScreen = &won;
  won.set_active(false);
}

}  // namespace content
