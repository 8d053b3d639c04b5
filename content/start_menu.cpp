#include "content/start_menu.h"

#include <string>

#include "content/lock_badge.h"
#include "content/menu_widgets.h"
#include "content/progress_art.h"
#include "content/settings_page.h"
#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "level/Start_Controller.h"
#include "progress/Ads_Controller.h"
#include "progress/Settings_Page.h"
#include "progress/game_counter.h"
#include "sandbox/ui_rotate.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
namespace w = widgets;

const Vec2 kCentre{0.5f, 0.5f};
const Color kGreen{0.25f, 0.62f, 0.32f, 1.0f};
const Color kBlue{0.25f, 0.45f, 0.75f, 1.0f};
const Color kGrey{0.35f, 0.36f, 0.42f, 1.0f};

engine::Object& screen(engine::Scene& scene, const std::string& name, engine::Object& canvas,
                       Color backdrop) {
  engine::Object& s = w::control(scene, name, &canvas, kCentre, kCentre, {}, {1280, 720});
  s.get_component<engine::ui::Rect>()->fill_parent = true;
  s.add_component<engine::ui::Panel>().color = backdrop;
  return s;
}

void title(engine::Scene& scene, engine::Object& parent, const std::string& text, float y,
           float size) {
  // A dark copy a few units down reads as a drop shadow.
  w::label(scene, "TitleShadow", parent, text, size, {4, y - 5}, {900, size * 1.3f},
           {0.05f, 0.05f, 0.08f, 0.8f}, {0.5f, 1.0f});
  w::label(scene, "Title", parent, text, size, {0, y}, {900, size * 1.3f},
           {1.0f, 0.86f, 0.3f, 1.0f}, {0.5f, 1.0f});
}

}  // namespace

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

  engine::Object& sound = scene.create_object("Music");
  auto& music = sound.add_component<engine::AudioSource>();

  engine::Object& canvas =
      w::control(scene, "Canvas", nullptr, kCentre, kCentre, {}, {1280, 720}, false);
  canvas.get_component<engine::ui::Rect>()->fill_parent = true;
  // Menu screens are laid out as wholes; the layout settings are for the play screens.
  canvas.get_component<engine::ui::Rect>()->follows_layout = false;

  auto& sc = scene.create_object("Start_Controller").add_component<Start_Controller>();
  sc.music = &music;
  sc.click_sound = engine::find_clip("click");
  engine::Ref<Start_Controller> ref(&sc);
  auto bind = [ref](void (Start_Controller::*fn)()) {
    return [ref, fn] {
      if (Start_Controller* s = ref.get()) (s->*fn)();
    };
  };

  // Main screen: title, three ragdolls, play, levels and exit.
  engine::Object& main = screen(scene, "Main_Screen", canvas, {0.14f, 0.16f, 0.22f, 1.0f});
  title(scene, main, "Ragyard", -110, 120);
  w::label(scene, "Subtitle", main, "a ragdoll sandbox", 30, {0, -215}, {700, 40},
           {0.75f, 0.78f, 0.86f, 1.0f}, {0.5f, 1.0f});
  const Color bodies[] = {{0.85f, 0.3f, 0.25f, 1}, {0.3f, 0.6f, 0.85f, 1}, {0.4f, 0.75f, 0.35f, 1}};
  const Vec2 spots[] = {{-470, -70}, {-340, -90}, {440, -80}};
  const float heights[] = {240, 200, 220};
  const float builds[] = {1.0f, 0.85f, 1.3f};
  for (int i = 0; i < 3; ++i) {
    const std::string tag = "menu_" + std::to_string(i);
    w::image(scene, "Ragdoll_" + std::to_string(i), main, figure_texture(tag, bodies[i], builds[i]),
             kCentre, spots[i], {heights[i] * 0.5f, heights[i]});
  }
  w::image(scene, "Floor", main, {}, kCentre, {0, -190}, {1280, 8}, {0.3f, 0.32f, 0.4f, 1.0f});
  w::button(scene, "Play", main, "Play", kCentre, {0, -20}, {320, 96}, kGreen,
            bind(&Start_Controller::btn_Play_), 48);
  // For fingers every button is at least kFinger tall.
  const bool touch = engine::ui::current_touch_layout();
  constexpr float kFinger = 88.0f;
  w::button(scene, "Levels", main, "Levels", kCentre, {0, -130}, {320, touch ? kFinger : 80}, kBlue,
            bind(&Start_Controller::Show_Levels_Mode), 38);
  // A browser tab cannot be closed by the page: there Exit would only end in a dead page.
  if (!engine::Runtime::has_current() || engine::Runtime::current().can_quit)
    w::button(scene, "Exit", main, "Exit", kCentre, {0, -230}, {220, 64}, kGrey,
              bind(&Start_Controller::btn_Exit), 30);
  engine::Ref<Settings_Page> settings(&build_settings_page(scene, canvas));
  w::button(
      scene, "SettingsButton", main, "Settings", {1.0f, 1.0f},
      touch ? Vec2{-140, -64} : Vec2{-140, -56}, {220, touch ? kFinger : 64}, kGrey,
      [settings] {
        if (Settings_Page* p = settings.get()) p->Open();
      },
      30);

  // Map choice: a picture per map, a spinning coin beside the title, back.
  engine::Object& maps = screen(scene, "ChooseMap", canvas, {0.12f, 0.18f, 0.2f, 1.0f});
  title(scene, maps, "Choose a map", -80, 72);
  auto& bar = w::image(scene, "RotateBar", maps, progress_texture("coin"), {0.5f, 1.0f},
                       {-340, -80}, {70, 70});
  auto& spin = bar.object().add_component<ui_rotate>();
  spin.self = bar.object().get_component<engine::ui::Rect>();
  spin.rotate_speed = 2.0f;
  sc.rotateBar = &spin;
  const char* names[] = {"Warehouse", "Desert", "Night"};
  void (Start_Controller::*open[])() = {&Start_Controller::Btn_Map1, &Start_Controller::Btn_Map2,
                                        &Start_Controller::Btn_Map3};
  for (int i = 0; i < 3; ++i) {
    const float x = -380.0f + 380.0f * static_cast<float>(i);
    auto& card = w::button(scene, "Map" + std::to_string(i + 1), maps, "", kCentre, {x, 20},
                           {330, 250}, {0.22f, 0.24f, 0.3f, 1.0f}, bind(open[i]));
    w::image(scene, "Picture", card.object(), progress_texture("map_" + std::to_string(i + 1)),
             kCentre, {0, 22}, {300, 188});
    w::label(scene, "Name", card.object(), names[i], 30, {0, -100}, {300, 40});
  }
  w::button(scene, "Back", maps, "Back", {0.5f, 0.0f}, {0, 90}, {240, touch ? kFinger : 72}, kGrey,
            bind(&Start_Controller::btn_Mpa_Back), 32);
  maps.set_active(false);

  // Levels: five numbered buttons; all but the first start locked.
  engine::Object& lv = screen(scene, "Levels_Screen", canvas, {0.16f, 0.13f, 0.2f, 1.0f});
  title(scene, lv, "Levels", -80, 80);
  for (int i = 0; i < 5; ++i) {
    const float x = -440.0f + 220.0f * static_cast<float>(i);
    engine::Ref<Start_Controller> r(&sc);
    auto& b = w::button(
        scene, "Level" + std::to_string(i + 1), lv, std::to_string(i + 1), kCentre, {x, 20},
        {170, 170}, kBlue,
        [r, i] {
          if (Start_Controller* s = r.get()) s->Go_to_level(i);
        },
        72);
    b.interactable = i == 0;
    auto& lock = w::image(scene, "Lock", b.object(), progress_texture("lock"), {1.0f, 0.0f},
                          {-26, 30}, {64, 64});
    auto& badge = b.object().add_component<lock_badge>();
    badge.button = &b;
    badge.lock = &lock.object();
    lock.object().set_active(i != 0);
    sc.levels.emplace_back(&b);
  }
  w::label(scene, "Hint", lv, "Win a level to open the next one", 28, {0, 150}, {800, 40},
           {0.75f, 0.75f, 0.85f, 1.0f}, {0.5f, 0.0f});
  w::button(scene, "Back", lv, "Back", {0.5f, 0.0f}, {0, 70}, {240, touch ? kFinger : 72}, kGrey,
            bind(&Start_Controller::Hide_Levels_Mode), 32);
  lv.set_active(false);

  sc.main_screen = &main;
  sc.chooseMap_ = &maps;
  sc.Levels_Screen = &lv;
}

}  // namespace content
