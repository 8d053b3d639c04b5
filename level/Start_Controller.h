#pragma once
// Scene 0, the start menu: main, map choice and levels screens; opens a map or an unlocked
// level, starts the rewarded-video service and unlocks the level buttons progress allows.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class ui_rotate;

class Start_Controller : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> music;               // scene
  engine::AudioClip click_sound;                        // scene
  engine::Ref<engine::Object> main_screen;              // scene
  engine::Ref<engine::Object> chooseMap_;               // scene
  engine::Ref<engine::Object> Levels_Screen;            // scene
  engine::Ref<ui_rotate> rotateBar;                     // scene
  std::vector<engine::Ref<engine::ui::Button>> levels;  // scene: button i opens level i

  void btn_Play_();
  void btn_Mpa_Back();
  void Btn_Map1();
  void Btn_Map2();
  void Btn_Map3();
  void Show_Levels_Mode();
  void Hide_Levels_Mode();
  void Go_to_level(int index);
  void btn_Exit();

  void on_enable() override;
  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "Start_Controller"; }

 private:
  void click();
  void spin(bool on);
  static void show(const engine::Ref<engine::Object>& screen, bool on);
  bool enabled_once_ = false;
};
