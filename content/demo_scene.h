#pragma once
// A small scene that shows the engine working: falling boxes, a button with a sound, text.
namespace engine {
class Runtime;
}

/// Scene number of the demo.
inline constexpr int kDemoScene = 99;

/// Registers the demo as scene kDemoScene.
void register_demo_scene(engine::Runtime& rt);
