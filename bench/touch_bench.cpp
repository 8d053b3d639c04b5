// One frame with 10,000 fingers on the screen, all moving, over a panel of buttons: the
// cost of routing the touches to the controls (the frame's other work is an empty scene).
#include <chrono>
#include <string>

#include "bench/bench_util.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"

namespace {

constexpr int kTouches = 10000;
constexpr float kFrame = 1.0f / 60.0f;

engine::Vec2 finger(int i, int frame) {
  return {static_cast<float>((i * 37 + frame) % 1280), static_cast<float>((i * 91) % 720)};
}

struct TouchScene {
  engine::Runtime rt;
  engine::Runtime::Bind bind{rt};
  int frame = 0;
  TouchScene() {
    rt.screen_width = 1280;
    rt.screen_height = 720;
    // A 6 x 4 grid of buttons, so some fingers land on controls and some between them.
    for (int i = 0; i < 24; ++i) {
      const int column = i % 6, row = i / 6;
      engine::Object& o = rt.scene().create_object("button_" + std::to_string(i));
      auto& r = o.add_component<engine::ui::Rect>();
      r.anchor = {0.0f, 0.0f};
      r.pivot = {0.5f, 0.5f};
      r.offset = {100.0f + 200.0f * static_cast<float>(column),
                  90.0f + 180.0f * static_cast<float>(row)};
      r.size = {120.0f, 100.0f};
      o.add_component<engine::ui::Button>();
    }
    rt.run_frame(kFrame, kFrame);
    for (int i = 0; i < kTouches; ++i)
      rt.input().feed_touch(i, engine::TouchPhase::Began, finger(i, 0));
    rt.run_frame(kFrame, kFrame);
  }
  // Milliseconds of one frame in which every finger moves a pixel.
  double moving_frame() {
    ++frame;
    for (int i = 0; i < kTouches; ++i)
      rt.input().feed_touch(i, engine::TouchPhase::Moved, finger(i, frame));
    const auto t0 = std::chrono::steady_clock::now();
    rt.run_frame(kFrame, kFrame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
};

const bench::RegisterFigure touch_route{"touch route 10000 ms", [] {
                                          TouchScene scene;
                                          return bench::rounds(
                                              9, [&] { return scene.moving_frame(); });
                                        }};

}  // namespace
