#include "saves/restored_body.h"

#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/Joint_Splat_Controller.h"
#include "bodies/item.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/joint.h"
#include "props/clothe_controller.h"
#include "saves/scene_capture.h"

namespace {

// Puts a fresh copy of a clothing on the segment the way a dropped one goes on when it touches.
void dress(item& segment, const engine::Template& clothing) {
  engine::Object& copy = engine::spawn(clothing, segment.object().position(), 0.0f, nullptr);
  auto* clothe = copy.get_component<clothe_controller>();
  // The copy is no prop of the scene: it lends its pieces and leaves at once.
  if (!clothe || !clothe->Wear_On(segment, false)) engine::destroy(copy);
  copy.set_active(false);
}

}  // namespace

void restored_body::start() {
  engine::destroy(*this);
  Body_Controller* body = object().get_component<Body_Controller>();
  if (!body) return;
  const std::vector<item*> segs = saves::segments_of(*body);
  // Dressed while every limb still holds, as it was dressed in play.
  for (std::size_t i = 0; i < saved.clothes.size() && i < clothes.size(); ++i) {
    const auto at = static_cast<std::size_t>(saved.clothes[i].segment);
    if (at < segs.size() && segs[at] && clothes[i]) dress(*segs[at], *clothes[i]);
  }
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
