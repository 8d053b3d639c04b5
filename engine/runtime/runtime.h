#pragma once
// The running engine: loaded scenes, services, and the frame loop.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/stage.h"

namespace engine {

class Time;
class Collider;
class Input;
class Physics;
class Log;
class Random;
class Camera;
class Audio;
class Store;
class Settings;
class Ads;
class Renderer;
namespace ui {
class Overlay;
}

/// Builds the content of a scene registered by number.
using SceneBuilder = std::function<void(Scene&)>;

/// Owns a stage with its scenes and services, and runs the frame loop.
class Runtime {
 public:
  Runtime();
  /// Frees every scene without calling game hooks (Refs read empty afterwards).
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The runtime the game's free functions reach: the one whose frame or scene load is
  /// running, else the one a `Bind` names. With none, that is a programming error: a debug
  /// build stops on an assertion; a release build says so in one line and hands out an idle
  /// one rather than crash.
  static Runtime& current();
  /// True when current() has a runtime to hand out (no assertion, no log line).
  static bool has_current();

  /// Names the runtime that code outside a frame reaches (a host's main loop, a test's
  /// harness), for as long as it lives. Binds nest.
  class Bind {
   public:
    /// Makes rt current for code outside a frame until this Bind is gone.
    explicit Bind(Runtime& rt);
    ~Bind();
    Bind(const Bind&) = delete;
    Bind& operator=(const Bind&) = delete;

   private:
    std::unique_ptr<Stage::Use> use_;
  };

  // Services. Audio, store, ads and renderer start as null/in-memory backends; the host
  // swaps in real ones.
  /// Game clock: frame and fixed-step times, time scale.
  Time& time();
  /// Keyboard, pointer and touch state of the current frame.
  Input& input();
  /// The physics world of the loaded scenes.
  Physics& physics();
  /// Lines written by log_info and friends.
  Log& log();
  /// The game's seeded random numbers (--seed and the test harness set the seed).
  Random& random();
  /// Sound; a silent recorder until the host sets a device.
  Audio& audio();
  /// Key-value store of progress and settings; in memory until the host sets a file.
  Store& store();
  /// Rewarded videos; a FakeAds (each one watched at once) until the host sets one.
  Ads& ads();
  /// Screen overlay: the controls and the pointer routing to them.
  ui::Overlay& overlay();
  /// The player's settings, loaded from the store whenever a store is set.
  Settings& settings();
  /// Replaces the sound backend; nullptr is ignored.
  void set_audio(std::unique_ptr<Audio> a);
  /// Replaces the store and loads the settings from it; nullptr is ignored.
  void set_store(std::unique_ptr<Store> s);
  /// Replaces the ads backend; nullptr is ignored.
  void set_ads(std::unique_ptr<Ads> a);

  // Screen size in pixels (origin top left, y down).
  int screen_width = 1280;
  int screen_height = 720;

  // Scenes.
  /// Registers the builder of a scene number, replacing one registered before.
  void register_scene(int index, SceneBuilder builder);
  /// Numbers of the registered scenes, ascending.
  [[nodiscard]] std::vector<int> registered_scenes() const;
  /// Loads a registered scene at the end of the frame (at once when no frame is running).
  void load_scene(int index);
  /// The scene loaded now.
  [[nodiscard]] Scene& scene();
  /// Number of the scene loaded now.
  [[nodiscard]] int scene_index() const;
  /// Scene holding the objects kept across loads.
  [[nodiscard]] Scene& kept_scene();
  /// Called after a scene unloads (instance accessors clear themselves here).
  void on_scene_unloaded(std::function<void()> fn);
  /// Called before a scene unloads, while all of it still exists (saving what it holds).
  void on_scene_unloading(std::function<void()> fn);

  // App services.
  /// Asks the host to end its loop after this frame.
  void quit() { quit_requested_ = true; }
  /// True once quit() was called; the host ends its loop.
  [[nodiscard]] bool quit_requested() const { return quit_requested_; }
  /// Frames per second the host paces itself to; 0 or less runs unpaced.
  int target_frame_rate = 60;
  /// False where the game cannot close its own window (a browser tab): no Exit on the menu.
  bool can_quit = true;
  /// Name of the platform the game runs on ("Linux", "Android", ...), for platform-only behaviour.
  std::string platform_name = "Linux";

  /// One frame of the loop: input already fed for this frame, physics steps, updates,
  /// late updates, deferred destroys and scene load. dt in game seconds before scaling,
  /// real_dt in wall seconds.
  void run_frame(float dt, float real_dt);
  /// The collider the pointer takes at a world point: the topmost drawn one.
  [[nodiscard]] Collider* collider_under(Vec2 world) const;
  /// True while run_frame runs.
  [[nodiscard]] bool in_frame() const { return in_frame_; }
  /// One physics step as the loop runs it: pending starts, every fixed_update hook, then the
  /// world step with its events (benchmarks and tools; the loop calls it itself).
  void run_fixed_step();

  // Internals used by the engine services.
  struct Impl;
  /// Engine internals only.
  Impl& impl() { return *impl_; }

 private:
  void wire_services();

  std::unique_ptr<Impl> impl_;
  bool quit_requested_ = false;
  bool in_frame_ = false;
};

// Shortcuts to the current runtime's services.
/// The current runtime (see Runtime::current).
inline Runtime& runtime() {
  return Runtime::current();
}
/// Game clock of the current runtime.
Time& time();
/// Input of the current runtime.
Input& input();
/// Physics world of the current runtime.
Physics& physics();
/// Sound of the current runtime.
Audio& audio();
/// Store of the current runtime.
Store& store();
/// Ads backend of the current runtime.
Ads& ads();
/// Loads a scene by number at the end of the frame.
void load_scene(int index);
/// Asks the current runtime to quit; the host ends its loop after the frame.
void quit();

}  // namespace engine
