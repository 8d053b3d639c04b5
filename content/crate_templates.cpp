/*
 * Provides the crate and ball templates as shared, read-only recipes. Each holds a function that
 * fills an empty root with a stored body, a disabled collider, a sprite and a crate_item that
 * points at the body.
 */
#include "content/crate_templates.h"

#include "content/sandbox_art.h"
#include "content/template_parts.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "props/crate_item.h"

namespace content {

// Every call makes a new template with its own copies of side and mass, so differently sized
// crates can exist side by side.
std::shared_ptr<const engine::Template> crate_template(float side, float mass) {
  return std::make_shared<const engine::Template>(
      engine::Template{"crate",
                       [side, mass](engine::Object& root) {
                         auto& body = stored_body(root, mass, 0.05f);
                         stored_box(root, {side, side}, {}, false, 0.6f);
                         auto& sprite = root.add_component<engine::Sprite>();
                         sprite.texture = sandbox_texture("crate");
                         sprite.size = {side, side};
                         // The item needs the body built above, so this step comes after
                         // stored_body.
                         root.add_component<crate_item>().rb = &body;
                       },
                       std::nullopt, std::nullopt});
}

std::shared_ptr<const engine::Template> ball_template(float radius, float mass) {
  return std::make_shared<const engine::Template>(engine::Template{
      "ball",
      [radius, mass](engine::Object& root) {
        auto& body = stored_body(root, mass, 0.2f);
        engine::ColliderDef cdef;
        cdef.restitution = 0.5f;
        root.add_component<engine::CircleCollider>(radius, engine::Vec2{}, cdef).set_enabled(false);
        auto& sprite = root.add_component<engine::Sprite>();
        sprite.texture = sandbox_texture("ball");
        // The sprite is sized by diameter, the collider by radius: a radius of 0.5 gives a 1 by 1
        // picture that matches the circle.
        sprite.size = {radius * 2.0f, radius * 2.0f};
        root.add_component<crate_item>().rb = &body;
      },
      std::nullopt, std::nullopt});
}

}  // namespace content
