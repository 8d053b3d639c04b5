#pragma once
// Orthographic camera: its object's position is the view centre.
#include <vector>

#include "engine/core/component.h"

namespace engine {

/// Orthographic camera centred on its object; the scene is drawn through Camera::main().
class Camera : public Component {
 public:
  /// Half of the view height in world units.
  float orthographic_size = 5.0f;
  /// Colour the frame is cleared to.
  Color background{0.55f, 0.7f, 0.85f, 1.0f};
  /// The camera the game draws with (the first enabled camera tagged "MainCamera",
  /// else the first enabled camera).
  static Camera* main();

  /// Screen pixel (top-left origin) to world point, and back, for the current screen size.
  [[nodiscard]] Vec2 screen_to_world(Vec2 screen) const;
  /// World point to screen pixel.
  [[nodiscard]] Vec2 world_to_screen(Vec2 world) const;
  /// Screen width over height (16:9 before the screen size is known).
  [[nodiscard]] float aspect() const;
  /// Visible world rectangle.
  [[nodiscard]] Bounds view_bounds() const;

  // Keeps the runtime's camera list (Camera::main) current.
  void on_enable() override;
  void on_disable() override;
};

/// The enabled cameras of one stage in enable order; the runtime owns one and sets it as a
/// stage service.
struct CameraList {
  /// Enabled cameras, first enabled first.
  std::vector<Camera*> cameras;
};

}  // namespace engine
