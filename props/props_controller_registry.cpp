/*
 * Takes one prop out of the registry by pointer and destroys its object, first giving the camera
 * back can_drag if the prop was being dragged.
 */
#include <algorithm>

#include "bodies/item.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "props/props_controller.h"
#include "sandbox/cam_controll.h"

void props_controller::Destroy_Prop(item* pr) {
  if (!pr) return;
  if (pr->dragin)
    if (cam_controll* cc = cam_controll::Instance()) cc->can_drag = true;
  auto it = std::find_if(props.begin(), props.end(),
                         [pr](const engine::Ref<item>& r) { return r.get() == pr; });
  if (it != props.end()) props.erase(it);
  engine::destroy(pr->object());
}
