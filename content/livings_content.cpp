/*
 * Assembles the livings controller of a map under its own root object, handing it a sound source,
 * a parent for splats, the walls and four ragdoll templates.
 */
#include "content/livings_content.h"

#include <memory>
#include <utility>

#include "bodies/Body_Controller.h"
#include "bodies/Walls_Data.h"
#include "content/ragdoll_templates.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "props/livings_controller.h"

namespace content {

livings_controller& add_livings_to_map(engine::Scene& scene,
                                       const std::vector<engine::Object*>& walls,
                                       std::shared_ptr<const Walls_Data> splats) {
  engine::Object& root = scene.create_object("livings_controller");
  auto& livings = root.add_component<livings_controller>();
  engine::Object& sound = scene.create_object("Livings_Music", &root);
  livings.music = &sound.add_component<engine::AudioSource>();
  livings.Splat_Parents = &scene.create_object("Splat_Parents");
  livings.Splat_Template = wall_blood_template();
  // Null entries are dropped and the caller's order is kept. A map left with no walls is logged,
  // yet the controller is still completed and returned.
  for (engine::Object* wall : walls)
    if (wall) livings.Walls.emplace_back(wall);
  if (livings.Walls.empty()) engine::log_error("add_livings_to_map: a map without walls");
  // A null `splats` is replaced by a default `Walls_Data`, so the templates always receive an
  // object, and all four share the same one.
  auto walls_data = splats ? std::move(splats) : std::make_shared<const Walls_Data>();
  livings.Livings_Templates = {
      human_ragdoll_template(walls_data), footless_ragdoll_template(walls_data),
      heavy_ragdoll_template(walls_data), small_ragdoll_template(walls_data)};
  return livings;
}

}  // namespace content
