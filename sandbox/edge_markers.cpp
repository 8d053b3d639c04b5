/*
 * Points at livings outside the camera's view with arrow markers along the screen edge.
 * late_update rebuilds everything each frame, handing out markers in the order of Livings until
 * they run out. targets_ grows in step with shown_, so marker i and target i belong together, and
 * pan_to uses that index to centre the camera on the recorded position.
 */
#include "sandbox/edge_markers.h"

#include <algorithm>
#include <cmath>

#include "bodies/Body_Controller.h"
#include "engine/core/dump_fields.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "props/livings_controller.h"
#include "sandbox/cam_controll.h"

void edge_markers::pan_to(int i) {
  if (i < 0 || i >= shown_ || static_cast<std::size_t>(i) >= targets_.size()) return;
  cam_controll* c = cam.get();
  engine::Camera* camera = c ? c->cam.get() : engine::Camera::main();
  if (!camera) return;
  camera->object().set_position(targets_[static_cast<std::size_t>(i)]);
  if (c) c->keep_view_in_walls();
}

void edge_markers::late_update() {
  targets_.clear();
  shown_ = 0;
  const livings_controller* lc = livings.get();
  engine::Camera* camera = engine::Camera::main();
  const engine::ui::Overlay& overlay = engine::runtime().overlay();
  const engine::Vec2 size = overlay.size();
  if (lc && camera) {
    const engine::Vec2 centre = camera->object().position();
    const float hh = camera->orthographic_size, hw = hh * camera->aspect();
    for (const engine::Ref<Body_Controller>& ref : lc->Livings) {
      if (static_cast<std::size_t>(shown_) >= markers.size()) break;
      const Body_Controller* b = ref.get();
      if (!b || b->object().is_destroying()) continue;
      const engine::Vec2 p = b->get_body_pos();
      const engine::Vec2 d = p - centre;
      if (std::fabs(d.x) <= hw && std::fabs(d.y) <= hh) continue;  // in view
      engine::ui::Rect* m = markers[static_cast<std::size_t>(shown_)].get();
      if (!m) continue;
      // Along the line from the view's centre, stopped at the edge less the inset.
      const engine::Vec2 half{size.x * 0.5f - inset, size.y * 0.5f - inset};
      // Offsets in half views: outside the view the larger one exceeds 1, and k scales it back to
      // 1, onto the border. With hw 8, hh 4.5 and d (16, 2.25), sx is 2, sy 0.5 and k 0.5; a 1280
      // by 720 overlay with inset 40 puts the marker at (1240, 440).
      const float sx = hw > 0.0f ? d.x / hw : 0.0f, sy = hh > 0.0f ? d.y / hh : 0.0f;
      const float k = 1.0f / std::max(std::fabs(sx), std::fabs(sy));
      const engine::Vec2 at{size.x * 0.5f + sx * k * half.x, size.y * 0.5f + sy * k * half.y};
      m->set_local_position(at - size * 0.5f);
      // Picks 0 for left, 1 for right, 2 for below and 3 for above; a tie goes to the horizontal
      // arrow.
      const int arrow = std::fabs(sx) >= std::fabs(sy) ? (sx < 0.0f ? 0 : 1) : (sy < 0.0f ? 2 : 3);
      if (auto* img = m->get_component<engine::ui::Image>()) img->texture = arrows[arrow];
      if (!m->object().active_self()) m->object().set_active(true);
      targets_.push_back(p);
      ++shown_;
    }
  }
  // Hides the markers left over from earlier frames, which is all of them when there is no camera
  // or livings controller.
  for (std::size_t i = static_cast<std::size_t>(shown_); i < markers.size(); ++i)
    if (engine::ui::Rect* m = markers[i].get())
      if (m->object().active_self()) m->object().set_active(false);
}

void edge_markers::dump_fields(engine::DumpFields& out) const {
  out.field("shown", shown_);
}
