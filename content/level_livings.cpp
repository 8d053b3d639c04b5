/*
 * Wraps the general level player in a template that builds the same ragdoll and then overrides its
 * jump settings for the courses.
 */
#include "content/level_livings.h"

#include "bodies/Body_Controller.h"
#include "content/ragdoll_templates.h"

namespace content {

std::shared_ptr<const engine::Template> course_player_template(
    std::shared_ptr<const Walls_Data> walls) {
  std::shared_ptr<const engine::Template> human = level_player_template(std::move(walls));
  // The lambda holds its own reference to the wrapped template, keeping it alive for later
  // revives.
  return std::make_shared<const engine::Template>(
      engine::Template{"Player",
                       [human](engine::Object& root) {
                         // Must come first: the controller is looked up on the built root, and the
                         // values below replace those it was built with.
                         human->build(root);
                         if (auto* body = root.get_component<Body_Controller>()) {
                           body->Jump_Offset = {0.0f, kLevelJumpOffsetY};
                           body->ray_MaxDist = 0.3f;
                           body->jumpForce = kLevelJumpSpeed;
                           body->jump_eligible_gap_Y = kLevelJumpRepeatY;
                         }
                       },
                       std::nullopt, std::nullopt});
}

}  // namespace content
