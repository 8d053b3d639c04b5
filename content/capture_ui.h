#pragma once
// The screenshot and clip buttons with their toast: as icons on a play scene's HUD, or as
// captioned buttons on a pause page.
#include "engine/core/math.h"
#include "engine/core/scene.h"

class capture_bar;

namespace content {

struct CaptureButtons {
  capture_bar* bar = nullptr;
  engine::Object* screenshot = nullptr;
  engine::Object* clip = nullptr;
};

/// Two square icon buttons in the bottom right corner of `canvas`, and the toast.
CaptureButtons build_capture_icons(engine::Scene& scene, engine::Object& canvas);
/// Two captioned buttons on `page` centred at `offset`, with the toast on `canvas`.
CaptureButtons build_capture_captions(engine::Scene& scene, engine::Object& canvas,
                                      engine::Object& page, engine::Vec2 offset);

}  // namespace content
