#include "saves/restored_body.h"

#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/Joint_Splat_Controller.h"
#include "bodies/item.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/joint.h"
#include "saves/scene_capture.h"

void restored_body::start() {
  engine::destroy(*this);
  Body_Controller* body = object().get_component<Body_Controller>();
  if (!body) return;
  const std::vector<item*> segs = saves::segments_of(*body);
  for (std::size_t i = 0; i < segs.size() && i < saved.segments.size(); ++i) {
    item* seg = segs[i];
    const saves::SavedSegment& g = saved.segments[i];
    if (!seg) continue;
    // The nearest hidden spot to a spot's own place is that spot.
    if (Joint_Splat_Controller* js = saves::splatter_of(seg))
      for (int k : g.splats)
        if (k < static_cast<int>(js->spots.size()) && !js->spots[static_cast<std::size_t>(k)].made)
          js->Apply_Splat(
              js->object().transform_point(js->spots[static_cast<std::size_t>(k)].position));
    if (g.torn)
      if (auto* limb = dynamic_cast<JointBehaviour*>(seg); limb && limb->joint)
        engine::destroy(limb->joint.get());
  }
  if (saved.is_dead) body->Body_Lost_Balance();
}
