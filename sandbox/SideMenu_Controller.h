#pragma once
// On-screen control panel of a play scene: the side bar with its item pages, the drop record
// and its return button, game speed, camera-move toggle, clear buttons, pause page, exit, and
// the references other parts reach through the single instance (sound, ropes, coins, level
// controls).
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "sandbox/pause_speed.h"

class cam_controll;
class game_controller;
class item_card;
class level_setup;
class LineDrawer;
class livings_controller;
class props_controller;
class shop_page_controller;
class Weather_Controller;
class weopon_pickup;

class SideMenu_Controller : public engine::Component {
 public:
  static constexpr int LIVING_DATA = 0;
  static constexpr int EXPLOSIVE_DATA = 1;

  engine::Ref<engine::AudioSource> music;                     // scene
  engine::Ref<livings_controller> livingsController;          // scene
  engine::Ref<props_controller> propsController;              // scene
  engine::Ref<game_controller> controller;                    // scene
  engine::Ref<shop_page_controller> shop_controller;          // scene
  std::vector<engine::Ref<item_card>> lockable_Living_Items;  // scene, may be empty
  engine::Ref<engine::Object> Items_Button;                   // scene
  engine::Ref<engine::Object> MenuSide;                       // scene
  engine::Ref<engine::ui::ScrollView> items_Scroll;           // scene
  std::vector<engine::Ref<engine::ui::Rect>> items_Contents;  // scene
  engine::Ref<engine::ui::Label> coin_text;                   // scene
  engine::Ref<engine::ui::Label> reward_text;                 // scene
  engine::Ref<engine::Object> coin_reward_page;               // scene
  engine::Ref<engine::ui::Joystick> joy;                      // scene
  engine::Ref<engine::ui::Joystick> AimJoy;                   // scene
  engine::Ref<engine::Object> LostScreen;                     // scene
  engine::Ref<engine::Object> WinScreen;                      // scene
  int items_Flip = 1;
  engine::Ref<LineDrawer> line_Controll;  // scene
  int selected = 0;
  engine::Ref<engine::Object> Swipe_Weopn_Button;  // scene
  engine::Ref<weopon_pickup> selected_weapon;
  engine::Ref<engine::ui::Image> Speed_Pause_btn;  // scene
  engine::Texture pause_img;                       // scene
  engine::Texture play_img;                        // scene
  float slow_Time = 0.3f;
  bool is_Normal_Sprite = true;
  engine::Ref<engine::ui::Image> Camera_Move_icon;  // scene
  engine::Ref<cam_controll> cam;                    // scene
  engine::Color normal_move_color;
  engine::Color camera_no_move_color{1.0f, 0.4f, 0.4f, 1.0f};  // scene
  engine::Ref<engine::Object> Pause_Page;                      // scene
  pause_speed pause_hold;  // the speed to bring back when the pause page closes
  /// Clear everything asks again: a second tap within this many seconds clears.
  static constexpr float kClearConfirmSeconds = 2.0f;
  float clear_asked_at = -1.0f;  // real time of the first tap, or -1
  bool MouseIn_ = false;
  std::vector<int> game_Queue_Data;
  int L_Q_count = 0;
  int E_Q_count = 0;
  int clothe_index = 0;
  engine::Ref<Weather_Controller> weather;   // scene
  engine::Ref<level_setup> level_controlls;  // scene, absent in the sandbox

  /// The side menu of the loaded scenes (found and kept when none is kept), or nullptr.
  static SideMenu_Controller* Instance();

  void start() override;
  /// Escape (or a phone's back key) opens and closes the pause page.
  void update() override;
  void on_destroy() override;
  void dump_fields(engine::DumpFields& out) const override;

  // Side bar and pages.
  void Toggle_SideBar();
  void Item_Page_Switch(int index);
  void Flip_Menu();
  /// Mirrors a new object to the current facing.
  void set_Item_Flip(engine::Object* that);

  // Drags from the side bar.
  void BeginDrag_New_Explosive(int index);
  void BeginDrag_New_Sword(int index);
  void BeginDrag_New_Gun(int index);
  void BeginDrag_New_Misc(int index);
  void BeginDrag_New_Machinery(int index);
  void BeginDrag_New_Clothe(int index);
  void EndDrag_Prop_Release();
  void Drag_To_Scene_Living(int index);
  void Drag_Living_Release();
  void Mouse_enter();
  void Mouse_Exit();

  // Sandbox buttons.
  void Return_();
  /// Takes back the newest drop that can still be matched.
  void Queue_Data_Return();
  void Speed_Stop_Game();
  void Toggle_Speed_Low();
  void change_Gap_Img(int Val);
  void Toggle_Camera_Move();
  /// The first tap asks again; a second one within kClearConfirmSeconds clears.
  void Clear_Evrything();
  /// True while a first tap on Clear everything waits for the second.
  [[nodiscard]] bool clear_armed() const;
  void Clear_Living();
  void Toggle_Pause_Menu();
  void Exit();
  void Change_weather(int index);

  // Coins and shop.
  void Show_Shop_Page();
  void item_unlocked(int index);
  void Add_coins(int amount);
  void Hide_coin_reward_page();
  void WatchAd_CoinsReward();

  // Level mode.
  void Attack_btn();
  void Jump_();
  void Activate_Swipe_Weapon_Button(weopon_pickup* that, bool show);
  void Swipe_Weopon();
  void revive();
  void Restart();
  void Next_Level();

 private:
  void click();
  void gift();
  /// Mirrors one icon and returns its old x scale.
  static float mirror_icon(engine::Object& icon);
  [[nodiscard]] engine::Object* page_child(int page, int child) const;
  static engine::SingleInstance<SideMenu_Controller> instance_;
};
