#include "content/level_ui.h"

#include <string>

#include "content/capture_ui.h"
#include "content/level_art.h"
#include "content/menu_widgets.h"
#include "content/settings_page.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "level/level_setup.h"
#include "progress/Settings_Page.h"
#include "sandbox/SideMenu_Controller.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace w = widgets;
using Menu = engine::Ref<SideMenu_Controller>;

const Color kWhite{1, 1, 1, 1};
const Color kGold{1.0f, 0.86f, 0.3f, 1.0f};
const Color kGreen{0.25f, 0.62f, 0.32f, 1.0f};
const Color kBlue{0.25f, 0.45f, 0.75f, 1.0f};
const Color kRed{0.75f, 0.28f, 0.26f, 1.0f};
const Color kGrey{0.35f, 0.36f, 0.42f, 1.0f};

engine::ui::Joystick& stick(engine::Scene& scene, const std::string& name, engine::Object& canvas,
                            Vec2 anchor, Vec2 offset) {
  engine::Object& base = w::control(scene, name, &canvas, anchor, {0.5f, 0.5f}, offset, {240, 240});
  auto& img = base.add_component<engine::ui::Image>();
  img.texture = level_texture("joy_base");
  img.color = kWhite;
  auto& joy = base.add_component<engine::ui::Joystick>();
  joy.radius = 90.0f;
  // The knob is the first child control: the stick moves it.
  w::image(scene, "Knob", base, level_texture("joy_knob"), {0.5f, 0.5f}, {}, {100, 100});
  return joy;
}

engine::ui::Button& round_button(engine::Scene& scene, const std::string& name,
                                 engine::Object& canvas, const char* picture, Vec2 offset,
                                 Vec2 size, std::function<void()> fn) {
  engine::Object& obj = w::control(scene, name, &canvas, {1.0f, 0.0f}, {0.5f, 0.5f}, offset, size);
  auto& img = obj.add_component<engine::ui::Image>();
  img.texture = level_texture(picture);
  img.color = kWhite;
  auto& b = obj.add_component<engine::ui::Button>();
  b.normal_color = kWhite;
  b.add_listener(std::move(fn));
  return b;
}

engine::Object& screen(engine::Scene& scene, const std::string& name, engine::Object& canvas,
                       Color backdrop) {
  engine::Object& s = w::control(scene, name, &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1280, 720});
  s.get_component<engine::ui::Rect>()->fill_parent = true;
  s.get_component<engine::ui::Rect>()->sorting_order = 20;
  s.add_component<engine::ui::Panel>().color = backdrop;
  return s;
}

engine::ui::Label& title(engine::Scene& scene, engine::Object& parent, const std::string& text,
                         float y, Color c, bool shadow = true) {
  if (shadow)
    w::label(scene, "TitleShadow", parent, text, 72, {4, y - 5}, {900, 96},
             {0.05f, 0.05f, 0.08f, 0.8f});
  return w::label(scene, "Title", parent, text, 72, {0, y}, {900, 96}, c);
}

}  // namespace

void add_level_controls(engine::Scene& scene, engine::Object& canvas, SideMenu_Controller& menu,
                        int level_number) {
  Menu m(&menu);
  menu.joy = &stick(scene, "MoveStick", canvas, {0.0f, 0.0f}, {180, 180});
  menu.AimJoy = &stick(scene, "AimStick", canvas, {1.0f, 0.0f}, {-180, 180});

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
  w::label(scene, "SwapHint", swap.object(), "Take", 22, {0, -62}, {120, 30}, kWhite);
  menu.Swipe_Weopn_Button = &swap.object();
  swap.object().set_active(false);

  // The shadow keeps the title readable where a cloud passes behind it.
  w::label(scene, "LevelTitleShadow", canvas, "Level " + std::to_string(level_number), 40, {3, -43},
           {400, 56}, {0.05f, 0.05f, 0.08f, 0.7f}, {0.5f, 1.0f});
  w::label(scene, "LevelTitle", canvas, "Level " + std::to_string(level_number), 40, {0, -40},
           {400, 56}, kWhite, {0.5f, 1.0f});
  level_setup* setup = menu.level_controlls.get();
  // Keys mean nothing on a phone; elsewhere the hint waits for the first key.
  if (!engine::Runtime::has_current() || !engine::input().touch_screen) {
    engine::ui::Label& keys = w::label(scene, "KeysHint", canvas,
                                       "A/D walk   W/S aim   Space jump   Return shoot   Esc pause",
                                       20, {0, 24}, {760, 30}, {1, 1, 1, 0.75f}, {0.5f, 0.0f});
    if (setup) setup->keys_hint = &keys.object();
  }

  // Pause page: the pause button or Escape.
  engine::Object& pause_btn =
      w::control(scene, "PauseButton", &canvas, {1.0f, 1.0f}, {0.5f, 0.5f}, {-56, -56}, {72, 72});
  auto& pimg = pause_btn.add_component<engine::ui::Image>();
  pimg.texture = level_texture("btn_pause");
  pimg.color = kWhite;
  auto& pb = pause_btn.add_component<engine::ui::Button>();
  pb.normal_color = kWhite;
  pb.add_listener([m] {
    if (SideMenu_Controller* s = m.get()) s->Toggle_Pause_Menu();
  });
  engine::Object& pause = screen(scene, "Pause_Page", canvas, {0.05f, 0.05f, 0.08f, 0.7f});
  // Buttons from the top down, 90 apart: the page has room below for two more. Grown for
  // fingers, the column sits a little higher to stay clear of a phone's home bar.
  const float lift = engine::ui::current_touch_layout() ? 12.0f : 0.0f;
  title(scene, pause, "Paused", 230 + lift, kGold);
  w::button(scene, "Resume", pause, "Resume", {0.5f, 0.5f}, {0, 110 + lift}, {360, 76}, kGreen,
            [m] {
              if (SideMenu_Controller* s = m.get()) s->Toggle_Pause_Menu();
            });
  w::button(scene, "Restart", pause, "Restart", {0.5f, 0.5f}, {0, 20 + lift}, {360, 76}, kBlue,
            [m] {
              if (SideMenu_Controller* s = m.get()) s->Restart();
            });
  w::button(scene, "Exit", pause, "Exit to menu", {0.5f, 0.5f}, {0, -70 + lift}, {360, 76}, kRed,
            [m] {
              if (SideMenu_Controller* s = m.get()) s->Exit();
            });
  engine::Ref<Settings_Page> settings(&build_settings_page(scene, canvas));
  w::button(scene, "Settings", pause, "Settings", {0.5f, 0.5f}, {0, -160 + lift}, {360, 76}, kBlue,
            [settings] {
              if (Settings_Page* p = settings.get()) p->Open();
            });
  build_capture_captions(scene, canvas, pause, {0, -250 + lift});
  menu.Pause_Page = &pause;
  pause.set_active(false);

  // Lost screen: revive for a video, or start again.
  engine::Object& lost = screen(scene, "LostScreen", canvas, {0.25f, 0.04f, 0.04f, 0.72f});
  // The level fills in why it was lost.
  engine::ui::Label& lost_title =
      title(scene, lost, "You died", 190, {1.0f, 0.45f, 0.4f, 1.0f}, false);
  engine::ui::Label& offer = w::label(scene, "Offer", lost, "Watch a video to get back up", 30,
                                      {0, 100}, {900, 44}, kWhite);
  if (setup) {
    setup->lost_title = &lost_title;
    setup->lost_reason = &offer;
  }
  w::button(scene, "Revive", lost, "Revive", {0.5f, 0.5f}, {0, 0}, {380, 90}, kGreen, [m] {
    if (SideMenu_Controller* s = m.get()) s->revive();
  });
  w::button(scene, "Restart", lost, "Restart", {0.5f, 0.5f}, {-100, -110}, {180, 70}, kBlue, [m] {
    if (SideMenu_Controller* s = m.get()) s->Restart();
  });
  w::button(scene, "Exit", lost, "Menu", {0.5f, 0.5f}, {100, -110}, {180, 70}, kGrey, [m] {
    if (SideMenu_Controller* s = m.get()) s->Exit();
  });
  menu.LostScreen = &lost;
  lost.set_active(false);

  // Won screen: on to the next level, or play this one again.
  engine::Object& won = screen(scene, "WinScreen", canvas, {0.04f, 0.16f, 0.06f, 0.72f});
  title(scene, won, "Level complete!", 190, kGold);
  engine::ui::Label& summary = w::label(scene, "Summary", won, "", 34, {0, 110}, {900, 50}, kWhite);
  if (setup) setup->win_summary = &summary;
  w::button(scene, "Next", won, "Next level", {0.5f, 0.5f}, {0, 20}, {380, 90}, kGreen, [m] {
    if (SideMenu_Controller* s = m.get()) s->Next_Level();
  });
  w::button(scene, "Restart", won, "Restart", {0.5f, 0.5f}, {-100, -100}, {180, 70}, kBlue, [m] {
    if (SideMenu_Controller* s = m.get()) s->Restart();
  });
  w::button(scene, "Exit", won, "Menu", {0.5f, 0.5f}, {100, -100}, {180, 70}, kGrey, [m] {
    if (SideMenu_Controller* s = m.get()) s->Exit();
  });
  menu.WinScreen = &won;
  won.set_active(false);
}

}  // namespace content
