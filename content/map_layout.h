#pragma once
// What makes one sandbox map differ from another: its walls, where its faces are, how far the
// camera may go, where blasts and splats land, and the picture behind it all.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bodies/Walls_Data.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"

namespace content {

struct MapWall {
  std::string name;
  engine::Vec2 position;  // the line the nearest-wall query measures to
  engine::Vec2 size;
  engine::Vec2 offset;  // box centre from the position
  engine::Color color{0.47f, 0.47f, 0.52f, 1.0f};
  bool listed = true;   // in the livings controller's wall list
  bool visible = true;  // an invisible limit keeps bodies in without a picture
  bool bleeds = true;   // tagged "wall": takes blood
};

struct MapLayout {
  /// Listed walls in the order the nearest-wall query expects: horizontal surfaces first.
  std::vector<MapWall> walls;
  // Inner faces bounding the play area; the camera and the pointer stay inside them.
  float left = -4.0f;
  float right = 38.0f;
  float down = -4.0f;
  float up = 16.0f;
  float zoom_max = 11.0f;
  engine::Vec2 camera_start{4.0f, 0.0f};
  float camera_size = 5.0f;
  engine::Color sky{0.55f, 0.7f, 0.85f, 1.0f};
  // Surfaces the blast effect is placed on for the named "ground", "up", "left", "right".
  float bomb_ground = -4.0f;
  float bomb_top = 16.0f;
  float bomb_left = -4.0f;
  float bomb_right = 38.0f;
  // Where the atomic blast's picture stands: its root sits 10 above the floor its cloud rises from.
  engine::Vec2 atomic_at{7.0f, 6.0f};
  std::shared_ptr<const Walls_Data> splats;
  /// Stretches of the main ground's line, left to right, where it opens onto a pit or shaft.
  std::vector<std::pair<float, float>> openings;
  /// Draws the scenery behind the walls.
  std::function<void(engine::Scene&)> background;
};

/// Splat bands 0.2 either side of a map's floor, ceiling, left and right faces.
std::shared_ptr<const Walls_Data> splat_bands(float ground, float up, float left, float right);

/// Scene 1: the warehouse room.
MapLayout room_layout();
/// Scene 2: the desert with its pit.
MapLayout pit_layout();
/// Scene 3: the night field with its shaft and right cliff.
MapLayout shaft_layout();

/// Builds a sandbox map: camera, walls, pointer bounds, controllers, menus, side bar, shop.
void build_map(engine::Scene& scene, const MapLayout& layout);
void build_pit_map(engine::Scene& scene);
void build_shaft_map(engine::Scene& scene);

/// Scene 1's back wall.
void warehouse_scenery(engine::Scene& scene);

/// A flat picture behind the map, drawn once and registered under its name.
engine::Object& add_scenery(engine::Scene& scene, const std::string& name, engine::Texture tex,
                            engine::Vec2 centre, engine::Vec2 size, int order);

}  // namespace content
