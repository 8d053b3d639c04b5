#include "content/livings_content.h"

#include <memory>

#include "bodies/Body_Controller.h"
#include "bodies/Walls_Data.h"
#include "content/ragdoll_templates.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "props/livings_controller.h"

namespace content {
namespace {

// Splat bands around the inner faces of scene 1's room: floor top and left face at -4,
// right face at 38, ceiling at 16.
std::shared_ptr<const Walls_Data> scene1_walls() {
  auto d = std::make_shared<Walls_Data>();
  d->splat_Rot_Bounds = 25.0f;
  d->splat_Min_Y = -3.8f;
  d->splat_Max_Y = -4.2f;
  d->splat_Left_Min_X = -3.8f;
  d->splat_Left_Max_X = -4.2f;
  d->splat_Up_Min_Y = 15.8f;
  d->splat_Up_Max_Y = 16.2f;
  d->splat_Right_Min_X = 37.8f;
  d->splat_Right_Max_X = 38.2f;
  return d;
}

}  // namespace

livings_controller& add_livings_to_map(engine::Scene& scene) {
  engine::Object& root = scene.create_object("livings_controller");
  auto& livings = root.add_component<livings_controller>();
  engine::Object& sound = scene.create_object("Livings_Music", &root);
  livings.music = &sound.add_component<engine::AudioSource>();
  livings.Splat_Parents = &scene.create_object("Splat_Parents");
  // Horizontal surfaces first, then the vertical ones.
  for (const char* name : {"ground", "up", "left", "right"}) {
    if (engine::Object* wall = scene.find(name))
      livings.Walls.emplace_back(wall);
    else
      engine::log_error("add_livings_to_map: no wall named ", name);
  }
  auto walls = scene1_walls();
  livings.Livings_Templates = {human_ragdoll_template(walls), footless_ragdoll_template(walls),
                               heavy_ragdoll_template(walls), small_ragdoll_template(walls)};
  return livings;
}

}  // namespace content
