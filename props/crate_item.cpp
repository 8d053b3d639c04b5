/*
 * Turns a placed crate's physics on and, on deletion, removes it through the controller stored by
 * set_Prop, or destroys the object directly when there is none.
 */
#include "props/crate_item.h"

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "props/props_controller.h"

void crate_item::set_Prop(props_controller* cont) {
  controller = cont;
  if (engine::Rigidbody* body = rb.get()) body->set_body_type(engine::BodyType::Dynamic);
  for (engine::Collider* c : object().get_components<engine::Collider>()) c->set_enabled(true);
}

void crate_item::item_Delete() {
  item::item_Delete();
  if (props_controller* c = controller.get())
    c->Destroy_Prop(this);
  else
    engine::destroy(object());
}
