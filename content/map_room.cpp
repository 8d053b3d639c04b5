// Scene 1's scenery: the back wall of a warehouse, with pillars, high windows, racks of boxes
// and a painted stripe along the floor.
#include "content/map_layout.h"
#include "engine/render/art.h"
#include "engine/render/texture_registry.h"

namespace content {
namespace {

using engine::Color;
namespace art = engine::art;

engine::Texture paint_warehouse_wall(const char* name) {
  // 840 by 400 pixels make 42 by 20 units, the size warehouse_scenery gives the sprite; change one
  // without the other and the picture stretches. Rows count down from the roof, and later shapes
  // cover earlier ones.
  constexpr int W = 840, H = 400;  // 20 pixels a unit
  auto t = art::make_texture(name, W, H, {0.62f, 0.6f, 0.56f, 1});
  // Concrete panels.
  for (int x = 0; x < W; x += 120)
    art::fill_rect(*t, static_cast<float>(x), 0, 2, H, {0.5f, 0.48f, 0.45f, 1});
  for (int y = 100; y < H; y += 100)
    art::fill_rect(*t, 0, static_cast<float>(y), W, 2, {0.55f, 0.53f, 0.5f, 1});
  // Steel pillars and a roof beam.
  const Color steel{0.36f, 0.38f, 0.44f, 1}, steel_dark{0.28f, 0.3f, 0.35f, 1};
  art::fill_rect(*t, 0, 0, W, 24, steel);
  art::fill_rect(*t, 0, 22, W, 4, steel_dark);
  // The bound includes W, so pillars are centred on both side edges and show only their inner
  // halves there.
  for (int x = 0; x <= W; x += 280) {
    art::fill_rect(*t, static_cast<float>(x) - 12, 0, 24, H, steel);
    art::fill_rect(*t, static_cast<float>(x) + 6, 0, 6, H, steel_dark);
  }
  // High windows with the day outside.
  for (int x = 50; x < W; x += 140) {
    art::fill_rect(*t, static_cast<float>(x), 50, 90, 60, {0.3f, 0.32f, 0.36f, 1});
    // The pane is inset 4 pixels on each side, which leaves the darker rectangle showing as a
    // frame.
    art::fill_rect(*t, static_cast<float>(x) + 4, 54, 82, 52, {0.66f, 0.8f, 0.92f, 1});
    art::fill_rect(*t, static_cast<float>(x) + 43, 54, 4, 52, {0.3f, 0.32f, 0.36f, 1});
    art::fill_polygon(*t,
                      {{static_cast<float>(x) + 10, 106},
                       {static_cast<float>(x) + 30, 54},
                       {static_cast<float>(x) + 40, 54},
                       {static_cast<float>(x) + 20, 106}},
                      {1, 1, 1, 0.25f});
  }
  // Racks with boxes.
  const Color rack{0.72f, 0.42f, 0.16f, 1}, box{0.7f, 0.55f, 0.36f, 1},
      box_dark{0.55f, 0.41f, 0.25f, 1};
  for (int r = 0; r < 2; ++r) {
    const float x0 = 60.0f + 420.0f * static_cast<float>(r);
    for (int shelf = 0; shelf < 3; ++shelf) {
      const float y = 230.0f + 55.0f * static_cast<float>(shelf);
      art::fill_rect(*t, x0, y + 44, 300, 6, rack);
      for (int b = 0; b < 6; ++b) {
        // Leaves gaps in a fixed pattern: the first rack's top shelf lacks box 3, its middle shelf
        // box 2 and its bottom shelf boxes 1 and 5.
        if ((b + shelf + r) % 4 == 3) continue;
        const float bx = x0 + 8 + 48.0f * static_cast<float>(b);
        art::fill_rect(*t, bx, y + 6, 40, 38, box);
        art::outline_rect(*t, bx, y + 6, 40, 38, 2, box_dark);
        art::fill_rect(*t, bx + 14, y + 6, 12, 38, {0.78f, 0.66f, 0.46f, 1});
      }
    }
    art::fill_rect(*t, x0, 230, 8, H - 230, rack);
    art::fill_rect(*t, x0 + 292, 230, 8, H - 230, rack);
  }
  // Hazard stripe along the floor.
  art::fill_rect(*t, 0, H - 16, W, 16, {0.2f, 0.2f, 0.2f, 1});
  // Each stripe leans 16 pixels to the right, so the first starts at -16 to fill the top left
  // corner. A step of 32 leaves dark gaps as wide as the stripes.
  for (int x = -16; x < W; x += 32)
    art::fill_polygon(*t,
                      {{static_cast<float>(x), H},
                       {static_cast<float>(x) + 16, H - 16},
                       {static_cast<float>(x) + 32, H - 16},
                       {static_cast<float>(x) + 16, H}},
                      {0.95f, 0.75f, 0.15f, 1});
  return art::finish(t);
}

engine::Texture warehouse_wall() {
  const char* name = "map1_wall";
  // The lambda captures the local name by reference, so it must run before this function returns.
  return engine::painted(name, [&] { return paint_warehouse_wall(name); });
}

}  // namespace

// The centre is the midpoint of the faces, (-4 + 38) / 2 = 17 and (-4 + 16) / 2 = 6. These numbers
// are fixed here, so moving the room's walls means changing them too.
void warehouse_scenery(engine::Scene& scene) {
  // The room's inner faces: -4 to 38 across, -4 to 16 up.
  add_scenery(scene, "Scenery_Wall", warehouse_wall(), {17.0f, 6.0f}, {42.0f, 20.0f}, -30);
}

}  // namespace content
