#pragma once
// A listener that sees each frame after the world is drawn and before the overlay, so it can
// keep the scene without the controls. Set as a stage service; the renderer calls it.
namespace engine {

class Renderer;

/// Hears of each frame's world drawing before the overlay goes on (the capture's ring).
class WorldTap {
 public:
  virtual ~WorldTap() = default;
  /// The world of this frame is in `r` (read it with r.read_pixels()); the overlay is not.
  virtual void world_drawn(Renderer& r) = 0;
};

}  // namespace engine
