/*
 * Sets up a pool of eight round arrow buttons for the edges of the view, together with the
 * component that drives them. That component receives the livings, the camera, one arrow picture
 * per direction and the buttons' rects; pressing a button sends its pool index back to it. The
 * buttons start hidden.
 */
#include "content/edge_markers_content.h"

#include <string>

#include "engine/render/art.h"
#include "engine/render/texture_registry.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "props/livings_controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/edge_markers.h"

namespace content {

namespace ui = engine::ui;

namespace {

using engine::Vec2;

// A round marker with an arrow: 0 left, 1 right, 2 down, 3 up (image rows run downwards).
engine::Texture paint_marker_arrow(const std::string& name, int dir) {
  namespace art = engine::art;
  auto t = art::make_texture(name, 64, 64);
  // A radius of 29 around the centre of a 64 pixel picture leaves 3 pixels free on every side, so
  // the round edge is not cut off.
  art::fill_circle(*t, {32, 32}, 29, {0.1f, 0.1f, 0.14f, 0.85f});
  art::outline_circle(*t, {32, 32}, 29, 3, {1.0f, 0.8f, 0.25f, 1.0f});
  const Vec2 tips[4][3] = {{{12, 32}, {40, 16}, {40, 48}},
                           {{52, 32}, {24, 16}, {24, 48}},
                           {{32, 52}, {16, 24}, {48, 24}},
                           {{32, 12}, {16, 40}, {48, 40}}};
  // The direction indexes the table unchecked, so it must be 0 to 3. For 2 the tip is at {32, 52},
  // near the bottom of the image.
  art::fill_polygon(*t, {tips[dir][0], tips[dir][1], tips[dir][2]}, {1.0f, 0.8f, 0.25f, 1.0f});
  return art::finish(t);
}

engine::Texture marker_arrow(int dir) {
  const std::string name = "edge_marker_" + std::to_string(dir);
  // The lambda borrows the local name and direction, so it may only run during this call. The name
  // differs per direction, which keeps the four pictures apart.
  return engine::painted(name, [&] { return paint_marker_arrow(name, dir); });
}

}  // namespace

void add_edge_markers(engine::Scene& scene, engine::Object& canvas, engine::Object& controllers,
                      livings_controller& livings, cam_controll& cam) {
  auto& em = scene.create_object("edge_markers", &controllers).add_component<edge_markers>();
  em.livings = &livings;
  em.cam = &cam;
  // The array index is the direction number used by the painter, so both must keep the same order.
  for (int d = 0; d < 4; ++d) em.arrows[d] = marker_arrow(d);
  engine::Ref<edge_markers> ref(&em);
  constexpr int kMarkers = 8;
  for (int i = 0; i < kMarkers; ++i) {
    auto& btn = ui::create_button(scene, canvas,
                                  {.name = "EdgeMarker_" + std::to_string(i),
                                   .anchor = {0.5f, 0.5f},
                                   .pivot = {0.5f, 0.5f},
                                   .offset = {},
                                   .size = {64.0f, 64.0f}},
                                  {.color = {1, 1, 1, 1}});
    // A starting picture only; the component holds all four arrows.
    btn.object().get_component<engine::ui::Image>()->texture = em.arrows[0];
    // The index is captured by value, so button 3 always calls pan_to(3). It must match the
    // button's place in the markers list filled just below.
    btn.add_listener([ref, i] {
      if (edge_markers* e = ref.get()) e->pan_to(i);
    });
    em.markers.emplace_back(btn.object().get_component<engine::ui::Rect>());
    btn.object().set_active(false);
  }
}

}  // namespace content
