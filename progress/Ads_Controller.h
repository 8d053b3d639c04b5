#pragma once
// The single rewarded-video wrapper; it outlives scene loads.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

class Ads_Controller : public engine::Component {
 public:
  /// The wrapper of the loaded scenes (found and kept when none is kept), or nullptr.
  static Ads_Controller* Instance();

  /// Shows a rewarded video when one is available; `callback(true)` once it was watched to the
  /// end. When none is available nothing happens and the callback is never called.
  void Show_Reward_Video(std::function<void(bool)> callback);

  void awake() override;
  void on_destroy() override;
  [[nodiscard]] std::string type_name() const override { return "Ads_Controller"; }

 private:
  static engine::SingleInstance<Ads_Controller> instance_;
};
