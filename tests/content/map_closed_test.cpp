// Every sandbox map is closed: whatever the camera can show is open play space joined to the
// opening view, or solid wall, on a landscape monitor and a phone, at every zoom; and a prop
// dropped anywhere the pointer reaches stays in the map, also when let go inside a wall.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "bodies/item.h"
#include "content/map_layout.h"
#include "content/sandbox_map.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "props/props_controller.h"
#include "sandbox/cam_controll.h"

using engine::Vec2;

namespace {

constexpr float kCell = 0.5f;

class MapClosed : public ::testing::TestWithParam<int> {
 public:
  engine::testing::Harness h;
  cam_controll* cc = nullptr;
  props_controller* props = nullptr;

  void SetUp() override {
    h.runtime().register_scene(1, content::build_sandbox_map);
    h.runtime().register_scene(2, content::build_pit_map);
    h.runtime().register_scene(3, content::build_shaft_map);
    h.runtime().load_scene(GetParam());
    h.frame();
    cc = engine::find_object_of_type<cam_controll>();
    props = engine::find_object_of_type<props_controller>();
    ASSERT_TRUE(cc && props);
  }
};

// Open cells joined to the opening view's centre, on a grid around the walls.
struct OpenSpace {
  float x0, y0;
  int w, h;
  std::vector<char> open;  // 1: joined to the start
  [[nodiscard]] int cell(Vec2 p) const {
    const int i = static_cast<int>((p.x - x0) / kCell), j = static_cast<int>((p.y - y0) / kCell);
    return i < 0 || j < 0 || i >= w || j >= h ? -1 : j * w + i;
  }
  [[nodiscard]] bool open_near(Vec2 p) const {
    for (Vec2 d : {Vec2{}, Vec2{kCell, 0}, Vec2{-kCell, 0}, Vec2{0, kCell}, Vec2{0, -kCell}}) {
      const int k = cell(p + d);
      if (k >= 0 && open[static_cast<std::size_t>(k)]) return true;
    }
    return false;
  }
};

OpenSpace flood(const cam_controll& cc, Vec2 start, float pad) {
  OpenSpace s{cc.wall_Left - pad, cc.wall_Down - pad, 0, 0, {}};
  s.w = static_cast<int>((cc.wall_Right - cc.wall_Left + 2.0f * pad) / kCell) + 1;
  s.h = static_cast<int>((cc.wall_Up - cc.wall_Down + 2.0f * pad) / kCell) + 1;
  s.open.assign(static_cast<std::size_t>(s.w * s.h), 0);
  const engine::Physics& ph = engine::physics();
  auto centre = [&](int i, int j) {
    return Vec2{s.x0 + (static_cast<float>(i) + 0.5f) * kCell,
                s.y0 + (static_cast<float>(j) + 0.5f) * kCell};
  };
  std::deque<std::pair<int, int>> todo;
  const int c0 = s.cell(start);
  if (c0 < 0) return s;
  todo.emplace_back(c0 % s.w, c0 / s.w);
  s.open[static_cast<std::size_t>(c0)] = 1;
  while (!todo.empty()) {
    auto [i, j] = todo.front();
    todo.pop_front();
    const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      const int a = i + di[k], b = j + dj[k];
      if (a < 0 || b < 0 || a >= s.w || b >= s.h) continue;
      char& o = s.open[static_cast<std::size_t>(b * s.w + a)];
      if (o || ph.inside_static(centre(a, b))) continue;
      o = 1;
      todo.emplace_back(a, b);
    }
  }
  return s;
}

TEST_P(MapClosed, EveryPointTheCameraShowsIsPlaySpaceOrWall) {
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vec2 start = cam->object().position();
  const OpenSpace space = flood(*cc, start, 40.0f);
  const engine::Physics& ph = engine::physics();
  // A monitor and a phone held sideways.
  for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{844, 390}}) {
    h.runtime().screen_width = w;
    h.runtime().screen_height = hgt;
    for (float size :
         {cc->ZoomMinBound, (cc->ZoomMinBound + cc->ZoomMaxBound) * 0.5f, cc->ZoomMaxBound}) {
      cam->orthographic_size = size;
      const float hh = size, hw = size * cam->aspect();
      int empty = 0;
      Vec2 first_empty;
      // Camera places across the map, each held inside the walls as a pan would be.
      for (float cx = cc->wall_Left; cx <= cc->wall_Right; cx += 4.0f) {
        for (float cy = cc->wall_Down; cy <= cc->wall_Up; cy += 4.0f) {
          cam->object().set_position({cx, cy});
          cc->keep_view_in_walls();
          const Vec2 c = cam->object().position();
          for (float x = c.x - hw; x <= c.x + hw; x += 1.0f) {
            for (float y = c.y - hh; y <= c.y + hh; y += 1.0f) {
              // A point by a wall's face may fall in a cell whose centre is in the wall.
              if (space.open_near({x, y})) continue;
              if (ph.inside_static({x, y})) continue;
              if (empty++ == 0) first_empty = {x, y};
            }
          }
        }
      }
      EXPECT_EQ(empty, 0) << "scene " << GetParam() << " at " << w << "x" << hgt << ", size "
                          << size << ": empty space at (" << first_empty.x << ", " << first_empty.y
                          << ")";
    }
  }
}

TEST_P(MapClosed, APropDroppedAnywhereThePointerReachesStaysInTheMap) {
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  // The farthest view, so that the pointer reaches the whole map.
  cam->orthographic_size = cc->ZoomMaxBound;
  const engine::Physics& ph = engine::physics();
  int drops = 0;
  for (float x = cc->Min_X; x <= cc->Max_X; x += 5.0f) {
    for (float y = cc->Min_Y; y <= cc->Max_Y; y += 5.0f) {
      SCOPED_TRACE("dropped at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
      // A view over the point, so the pointer is on screen there.
      cam->object().set_position({x, y});
      cc->keep_view_in_walls();
      h.pointer_to_world({x, y});
      h.frame();
      props->new_Gun(0);  // a gun neither breaks nor goes off
      h.frame();
      engine::Ref<item> held(props->on_Hold_Prop.get());
      ASSERT_TRUE(static_cast<bool>(held));
      props->prop_Drag_Released();
      ++drops;
      h.frame(90);
      ASSERT_TRUE(static_cast<bool>(held)) << "the prop was removed";
      const Vec2 p = held->object().position();
      EXPECT_GE(p.x, cc->wall_Left);
      EXPECT_LE(p.x, cc->wall_Right);
      EXPECT_GE(p.y, cc->wall_Down);
      EXPECT_LE(p.y, cc->wall_Up);
      EXPECT_FALSE(ph.inside_static(p)) << "in a wall at (" << p.x << ", " << p.y << ")";
      engine::destroy(held->object());
    }
  }
  EXPECT_GT(drops, 20);
  EXPECT_FALSE(h.logged("physics: removed"));
}

INSTANTIATE_TEST_SUITE_P(Maps, MapClosed, ::testing::Values(1, 2, 3));

}  // namespace
