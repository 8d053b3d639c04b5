#pragma once
// Keeps the play scene's controls readable: the short label of the control under a resting
// pointer (or a holding finger), and the mirrored picture of an icon whose scale faces left.
// It sits on an object outside the overlay so it never takes pointer events itself.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

class SideMenu_Controller;

class side_bar_view : public engine::Component {
 public:
  /// Seconds of real time the pointer rests (or a finger holds) before the label shows.
  float hint_delay = 0.45f;
  engine::Ref<engine::ui::Rect> hint_box;     // scene: the label's background, hidden at start
  engine::Ref<engine::ui::Label> hint_label;  // scene

  /// Gives a control its label.
  void add_hint(engine::Object& control, std::string text);
  /// Shows `mirrored` on `picture` while `icon`'s x scale is negative, `normal` otherwise.
  void add_facing(engine::Object& icon, engine::ui::Image& picture, engine::Texture normal,
                  engine::Texture mirrored);
  /// Lights `tab` while the side menu shows `page`.
  void add_tab(engine::ui::Button& tab, int page);
  engine::Ref<SideMenu_Controller> menu;  // scene
  engine::Color tab_color{0.13f, 0.13f, 0.17f, 0.88f};
  engine::Color tab_selected_color{0.36f, 0.42f, 0.62f, 1.0f};
  /// The label shown now, or empty.
  [[nodiscard]] const std::string& shown_hint() const { return shown_; }

  void update() override;

 private:
  struct Hint {
    engine::Ref<engine::Object> control;
    std::string text;
  };
  struct Tab {
    engine::Ref<engine::ui::Button> button;
    int page;
  };
  struct Facing {
    engine::Ref<engine::Object> icon;
    engine::Ref<engine::ui::Image> picture;
    engine::Texture normal, mirrored;
  };
  void update_hint();
  void show(const Hint* h);
  std::vector<Hint> hints_;
  std::vector<Facing> facings_;
  std::vector<Tab> tabs_;
  engine::Vec2 last_pointer_;
  float rest_since_ = 0.0f;
  std::string shown_;
};
