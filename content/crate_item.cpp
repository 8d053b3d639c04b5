/*
 * Implements a plain prop that starts inert and is switched on when it is placed, plus templates
 * for a crate and a ball of that kind. A template's function builds the body, collider and sprite
 * on an empty root and links the body to the item; set_Prop later makes that body dynamic and
 * turns the colliders on.
 */
#include "content/crate_item.h"

#include "content/sandbox_art.h"
#include "content/template_parts.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "props/props_controller.h"

namespace content {

// Needs rb to have been set by the template: with an empty rb the colliders still come on, but the
// body keeps its stored type.
void crate_item::set_Prop(props_controller* cont) {
  controller = cont;
  if (engine::Rigidbody* body = rb.get()) body->set_body_type(engine::BodyType::Dynamic);
  for (engine::Collider* c : object().get_components<engine::Collider>()) c->set_enabled(true);
}

// The base class goes first, and the object must survive that call because it is used afterwards.
// An item that never got a controller, or whose controller is gone, destroys its own object.
void crate_item::item_Delete() {
  item::item_Delete();
  if (props_controller* c = controller.get())
    c->Destroy_Prop(this);
  else
    engine::destroy(object());
}

std::shared_ptr<const engine::Template> crate_template(float side, float mass) {
  // Side and mass are captured by value, since the function runs later, whenever the template is
  // used.
  return std::make_shared<const engine::Template>(
      engine::Template{"crate",
                       [side, mass](engine::Object& root) {
                         auto& body = stored_body(root, mass, 0.05f);
                         stored_box(root, {side, side}, {}, false, 0.6f);
                         auto& sprite = root.add_component<engine::Sprite>();
                         sprite.texture = sandbox_texture("crate");
                         sprite.size = {side, side};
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
        // Switched off here by hand, so a stored ball touches nothing until set_Prop enables it.
        root.add_component<engine::CircleCollider>(radius, engine::Vec2{}, cdef).set_enabled(false);
        auto& sprite = root.add_component<engine::Sprite>();
        sprite.texture = sandbox_texture("ball");
        sprite.size = {radius * 2.0f, radius * 2.0f};
        root.add_component<crate_item>().rb = &body;
      },
      std::nullopt, std::nullopt});
}

}  // namespace content
