#include "progress/Ads_Controller.h"

#include "engine/ads/ads.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"

engine::SingleInstance<Ads_Controller> Ads_Controller::instance_;

Ads_Controller* Ads_Controller::Instance() {
  return instance_.get();
}

void Ads_Controller::awake() {
  if (engine::find_objects_of_type<Ads_Controller>(true).size() < 2) {
    engine::dont_destroy_on_load(object());
    // The start menu starts the service; a run that opens a map directly starts it here.
    engine::ads().initialise();
    return;
  }
  engine::destroy(object());
}

void Ads_Controller::on_destroy() {
  if (instance_.get() == this) instance_.reset();
}

void Ads_Controller::Show_Reward_Video(std::function<void(bool)> callback) {
  engine::Ads& service = engine::ads();
  if (!service.is_ready()) return;
  service.show(std::move(callback));
}
