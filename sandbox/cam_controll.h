#pragma once
// Camera and pointer controller of a play scene: game state (tool), pan, zoom, the clamped
// pointer and the item menu.
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

class item;
class item_menu;
class LineDrawer;

class cam_controll : public engine::Component {
 public:
  static constexpr int MOVE_STATE = 0;
  static constexpr int POWER_STATE = 1;
  static constexpr int REMOVE_STATE = 2;
  static constexpr int ROPE_STATE = 3;

  engine::Vec2 x_border_offset;  // scene
  engine::Vec3 Origin;
  engine::Vec3 Diference;
  bool Drag = false;
  float borderLeft = -7.0f;
  float borderRight = 30.0f;
  float borderUp = 30.0f;
  float borderDown = -7.0f;
  engine::Ref<engine::Object> MinX_object;  // scene, may be absent
  engine::Ref<engine::Object> MaxX_object;  // scene, may be absent
  float MouseZoomSpeed = 15.0f;
  float TouchZoomSpeed = 0.1f;
  float ZoomMinBound = 3.0f;
  float ZoomMaxBound = 6.0f;
  engine::Ref<engine::Camera> cam;
  bool can_Move = true;
  bool touching_Screen = false;
  bool can_zoom = true;
  bool can_drag = true;
  // Pointer bounds; the scene sets them. Until then the pointer is not held in.
  float Min_X = -10000.0f;
  float Max_X = 10000.0f;
  float Min_Y = -10000.0f;
  float Max_Y = 10000.0f;
  engine::Ref<item_menu> itemMenu;           // scene
  engine::Ref<engine::ui::Rect> menuParent;  // scene
  engine::Ref<item> selected_Item;
  engine::Ref<item> drag_holder;  // the item whose drag took the panning (can_drag)
  bool an_item_selected = false;
  float lastTimeClick = 0.0f;
  int GAME_STATE = 0;

  // Inner faces of the map's walls (scene). When set (right > left), the camera is held so
  // the view never leaves the room by more than view_margin, at whatever zoom.
  float wall_Left = 0.0f;
  float wall_Right = 0.0f;
  float wall_Down = 0.0f;
  float wall_Up = 0.0f;
  float view_margin = 1.0f;

  /// The controller of the loaded scenes (found and kept when none is kept), or nullptr.
  static cam_controll* Instance();
  /// The side menu's shared sound source for one-shot sounds, or nullptr.
  [[nodiscard]] engine::AudioSource* music() const;
  /// The side menu's rope drawer, or nullptr.
  [[nodiscard]] LineDrawer* line_Controll() const;

  void start() override;
  void late_update() override;
  void fixed_update() override;
  void on_destroy() override;
  void dump_fields(engine::DumpFields& out) const override;

  void Cam_Drag();
  void Cam_zoom();
  /// Two fingers: pinch zoom around their midpoint and pan as they move together.
  void Cam_pinch();
  void Zoom(float deltaMagnitudeDiff, float speed);
  /// Holds the camera inside the walls for the current view size (when the walls are set).
  void keep_view_in_walls();

  /// Pointer in scene coordinates, held inside [Min_X, Max_X] x [Min_Y, Max_Y].
  [[nodiscard]] engine::Vec2 get_Clamped_MousePos() const;
  void set_Selected_item(item* that);
  void Toggle_Click(bool state);
  /// Selects a tool: 0 move, 1 power, 2 remove, 3 and up the rope types.
  void Change_Game_State(int index);
  /// Places a panel at a screen point and keeps it inside its parent rectangle.
  void ClampToWindow(engine::Vec3 MyMouse, engine::ui::Rect* panelRectTransform,
                     engine::ui::Rect* parentRectTransform);

  // Item menu actions.
  void item_Delete();
  void item_Freeze();
  void item_DisableColl();
  void item_Activate();
  void item_Auto();
  void item_walk();
  /// Closes the item menu when an item is selected.
  void reset_states();

  // Pointer events of the scene area (bound to its EventTrigger).
  void OnPointerDown(const engine::ui::PointerEvent& e);
  void OnPointerUp(const engine::ui::PointerEvent& e);
  void OnPointerClick(const engine::ui::PointerEvent& e);

 private:
  [[nodiscard]] item* menu_target() const;
  void close_menu();
  void show_menu(bool on);
  void open_menu(item& it, engine::Vec2 screen);
  void arm_rope();
  static engine::SingleInstance<cam_controll> instance_;
};
