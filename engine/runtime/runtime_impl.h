#pragma once
// Engine internals of the runtime: the stage, the services, scene loading and pointer routing.
// Only engine sources include this.
#ifndef RAGYARD_INTERNALS_runtime
#error "runtime_impl.h is private to engine/runtime: include the service's public header"
#endif
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ads/ads.h"
#include "engine/audio/audio.h"
#include "engine/core/stage.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace engine {

struct Runtime::Impl {
  // Physics first: it must outlive every scene (colliders release fixtures on destroy).
  Physics physics;
  Stage stage;
  Input input;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<Store> store;
  std::unique_ptr<Ads> ads;
  ui::Overlay overlay;

  std::map<int, SceneBuilder> builders;
  int pending_load = -1;
  bool has_pending_load = false;
  bool loading = false;  // a scene is being torn down or built
  std::vector<std::function<void()>> unload_callbacks;

  CameraList cameras;  // enabled cameras in enable order

  // Pointer press routed to an object.
  Ref<Object> pressed_object;
  Ref<Object> pressed_body_object;
  bool pressing = false;

  // Scenes unloaded outside a frame: torn down at once, freed at the next frame, so the code
  // that asked for the load may still return through its own (dead) object.
  std::vector<std::unique_ptr<Scene>> graveyard;

  void route_pointer();
  void end_of_frame();
  void do_load(int index);
};

/// The runtime of the calling code, or nullptr when none is alive.
Runtime* current_runtime_or_null();

}  // namespace engine
