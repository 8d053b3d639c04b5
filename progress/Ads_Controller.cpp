#include "progress/Ads_Controller.h"

#include "engine/ads/ads.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

engine::Ref<Ads_Controller> Ads_Controller::instance_;

Ads_Controller* Ads_Controller::Instance() {
  if (!instance_ && engine::Runtime::has_current())
    instance_ = engine::find_object_of_type<Ads_Controller>();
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
  if (instance_ == this) instance_.reset();
}

void Ads_Controller::Show_Reward_Video(std::function<void(bool)> callback) {
  engine::Ads& service = engine::ads();
  if (!service.is_ready()) return;
  service.show(std::move(callback));
}
