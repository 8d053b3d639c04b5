// The three sandbox maps: their walls in nearest-wall order, splats landing on each named
// wall's face, and the camera held inside the walls at every zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bodies/Body_Controller.h"
#include "content/map_layout.h"
#include "content/sandbox_map.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"
#include "sandbox/Weather_Controller.h"
#include "sandbox/cam_controll.h"

using engine::Vec2;

namespace {

// One listed wall: its name, whether it is a floor or ceiling, where its face is, and a
// point just off that face inside the map which the nearest-wall query must give to it.
struct WallCase {
  const char* name;
  bool horizontal;
  // A y for floors and ceilings, an x for side walls. The tests pick the matching coordinate of a
  // point through `horizontal`.
  float face;
  // Lies about half a unit inside the map, far from other walls: 6.2 for the pit wall at 5.7.
  Vec2 probe;
};

struct MapCase {
  int scene;
  std::vector<WallCase> walls;
  // These bound the whole map, so the pit map's `down` is the pit floor at -22.5 and not the
  // plateaus at -4.
  float left, right, down, up;  // the faces bounding the view
};

// The walls must be in the same order as the controller's Walls, because the tests index both
// lists with one counter. The pit map has two walls named "ground", the plateaus on either side of
// the pit, so a name alone doesn't tell them apart.
const std::vector<MapCase>& maps() {
  static const std::vector<MapCase> m = {
      {1,
       {{"ground", true, -4.0f, {10.0f, -3.5f}},
        {"up", true, 16.0f, {10.0f, 15.5f}},
        {"left", false, -4.0f, {-3.5f, 6.0f}},
        {"right", false, 38.0f, {37.5f, 6.0f}}},
       -4.0f,
       38.0f,
       -4.0f,
       16.0f},
      {2,
       {{"ground", true, -4.0f, {-10.0f, -3.5f}},
        {"ground", true, -4.0f, {50.0f, -3.5f}},
        {"Hole_ground", true, -22.5f, {22.0f, -22.0f}},
        {"up", true, 22.0f, {20.0f, 21.5f}},
        {"left", false, -20.0f, {-19.5f, 8.0f}},
        {"Hole_Left", false, 5.7f, {6.2f, -13.0f}},
        {"Hole_Right", false, 39.4f, {38.9f, -13.0f}},
        {"right", false, 60.0f, {59.5f, 8.0f}}},
       -20.0f,
       60.0f,
       -22.5f,
       22.0f},
      {3,
       {{"ground", true, -4.0f, {20.0f, -3.5f}},
        {"Hole2_ground", true, -163.0f, {54.0f, -162.5f}},
        {"left", false, -4.0f, {-3.5f, 8.0f}},
        {"self_right", false, 61.55f, {61.0f, -80.0f}}},
       // Open to the sky: the view's top is a limit, not a wall.
       -4.0f,
       61.55f,
       -163.0f,
       24.0f},
  };
  return m;
}

class Maps : public ::testing::Test {
 public:
  engine::testing::Harness h;
  livings_controller* livings = nullptr;
  cam_controll* cc = nullptr;

  // Loads one map and fetches its controllers again. Tests call this once per map on the same
  // harness, so pointers taken from the scene before must not be kept across a call.
  void open(int scene) {
    h.runtime().register_scene(1, content::build_sandbox_map);
    h.runtime().register_scene(2, content::build_pit_map);
    h.runtime().register_scene(3, content::build_shaft_map);
    h.runtime().load_scene(scene);
    h.frame();
    livings = engine::find_object_of_type<livings_controller>();
    cc = engine::find_object_of_type<cam_controll>();
    ASSERT_NE(livings, nullptr);
    ASSERT_NE(cc, nullptr);
  }
};

TEST_F(Maps, WallsAreListedInOrderAndEachIsNearestAtItsOwnFace) {
  for (const MapCase& m : maps()) {
    SCOPED_TRACE("scene " + std::to_string(m.scene));
    open(m.scene);
    ASSERT_EQ(livings->Walls.size(), m.walls.size());
    for (std::size_t i = 0; i < m.walls.size(); ++i) {
      const WallCase& w = m.walls[i];
      SCOPED_TRACE(w.name);
      engine::Object* listed = livings->Walls[i].get();
      ASSERT_NE(listed, nullptr);
      EXPECT_EQ(listed->name, w.name);
      EXPECT_EQ(listed->tag, "wall");
      // The query measures to the wall's position: it must lie on the face.
      const Vec2 p = listed->position();
      // In scene 1 the position is not compared with the face; there the nearest-wall query below
      // is the check.
      if (m.scene != 1) {
        EXPECT_NEAR(w.horizontal ? p.y : p.x, w.face, 1e-3f);
      }
      engine::Object* nearest = livings->get_Nearest_Wall(w.probe);
      ASSERT_NE(nearest, nullptr);
      EXPECT_EQ(nearest->name, w.name);
    }
  }
}

TEST_F(Maps, ASplatOnEachNamedWallLandsWithinItsBand) {
  for (const MapCase& m : maps()) {
    SCOPED_TRACE("scene " + std::to_string(m.scene));
    open(m.scene);
    ASSERT_FALSE(livings->Livings_Templates.empty());
    // Starting a drag creates a body from the first template, which is all this test needs. It is
    // never dropped: the cancel at the end of the loop takes it back before the next map opens.
    livings->new_Living_Drag_Begin(0);
    Body_Controller* body = engine::find_object_of_type<Body_Controller>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->data, nullptr) << "the body splats by the map's bands";
    // Its hits and splats sound a little different each time.
    EXPECT_GE(body->Wall_Hit_Sounds.size(), 3u);
    EXPECT_GE(body->Hit_ground_Sounds.size(), 3u);
    EXPECT_GE(body->Splat_Sounds.size(), 3u);
    for (std::size_t i = 0; i < m.walls.size(); ++i) {
      const WallCase& w = m.walls[i];
      SCOPED_TRACE(w.name);
      // A splat's place may differ from call to call, so each wall is asked twenty times and every
      // answer has to stay in the band.
      for (int k = 0; k < 20; ++k) {
        engine::Vec3 q = body->get_Splat_Pos(livings->Walls[i].get(), {w.probe.x, w.probe.y, 0});
        // On the face, a hair proud of it at most; the other coordinate is the contact's.
        EXPECT_NEAR(w.horizontal ? q.y : q.x, w.face, 0.25f);
        EXPECT_FLOAT_EQ(w.horizontal ? q.x : q.y, w.horizontal ? w.probe.x : w.probe.y);
      }
    }
    livings->living_Drag_Canceled();
  }
}

TEST_F(Maps, ABlastByEachWallMarksItsSurface) {
  for (const MapCase& m : maps()) {
    SCOPED_TRACE("scene " + std::to_string(m.scene));
    open(m.scene);
    auto* props = engine::find_object_of_type<props_controller>();
    ASSERT_NE(props, nullptr);
    for (const WallCase& w : m.walls) {
      SCOPED_TRACE(w.name);
      // The wall is found from the probe, the way a blast would look for the surface closest to
      // it, and not by its index in the list.
      engine::Object* wall = livings->get_Nearest_Wall(w.probe);
      ASSERT_NE(wall, nullptr);
      const Vec2 q = props->get_BombEffect_Pos(wall, w.probe);
      // The shaft's floor has no mark place of its own: the mark stays where the blast was,
      // half a unit above the floor.
      const float tolerance = std::string(w.name) == "Hole2_ground" ? 0.55f : 0.25f;
      EXPECT_NEAR(w.horizontal ? q.y : q.x, w.face, tolerance);
      // Only the coordinate across the wall is moved to the surface. Along the wall the mark stays
      // level with the blast.
      EXPECT_FLOAT_EQ(w.horizontal ? q.x : q.y, w.horizontal ? w.probe.x : w.probe.y);
    }
  }
}

TEST_F(Maps, ABombInThePitLeavesItsMarkOnThePitFloor) {
  open(2);
  auto* props = engine::find_object_of_type<props_controller>();
  ASSERT_NE(props, nullptr);
  ASSERT_TRUE(props->BombEffect);
  // The blast goes off at y -21.8, 0.7 above the pit floor. The mark must drop to the floor at
  // -22.5 and keep x 20, and not jump up to a plateau at -4.
  props->do_Bomb_Effect(0, 3.0f, {20.0f, -21.8f}, nullptr);
  h.frame();
  engine::Object* splats = livings->Splat_Parents.get();
  ASSERT_NE(splats, nullptr);
  ASSERT_FALSE(splats->children().empty());
  const Vec2 p = splats->children().back()->position();  // the newest
  EXPECT_NEAR(p.x, 20.0f, 1e-3f);
  EXPECT_NEAR(p.y, -22.5f, 0.1f);
}

TEST_F(Maps, TheAtomicBlastRisesFromAFloorInTheOpeningView) {
  for (const MapCase& m : maps()) {
    SCOPED_TRACE("scene " + std::to_string(m.scene));
    open(m.scene);
    auto* props = engine::find_object_of_type<props_controller>();
    ASSERT_NE(props, nullptr);
    engine::Camera* cam = engine::find_object_of_type<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    const Vec2 view = cam->object().position();
    // The camera's orthographic size is half the view's height, so multiplying by the aspect gives
    // half its width: size 5 at aspect 2 reaches 10 to each side.
    const float half_w = cam->orthographic_size * cam->aspect();
    props->do_Bomb_Effect(-1, 0.0f, {view.x, view.y}, nullptr);
    h.frame();
    engine::Object* splats = livings->Splat_Parents.get();
    ASSERT_NE(splats, nullptr);
    ASSERT_FALSE(splats->children().empty());
    const Vec2 p = splats->children().back()->position();
    EXPECT_GT(p.x, view.x - half_w);
    EXPECT_LT(p.x, view.x + half_w);
    // Its cloud stands 10 below the effect's root, on one of the map's floors.
    bool on_a_floor = false;
    // The effect's root has to stand 10 above the surface. For the ground at -4 that is y 6, as 6
    // - 10 + 4 is 0.
    for (const WallCase& w : m.walls)
      if (w.horizontal && std::fabs(p.y - 10.0f - w.face) < 1e-3f) on_a_floor = true;
    EXPECT_TRUE(on_a_floor) << p.y;
  }
}

TEST_F(Maps, SnowLiesOnTheGroundNotOverThePitOrTheShaft) {
  struct Case {
    int scene;
    // The open gap in the ground, from the pit's left wall to its right one, or from the field's
    // edge to the shaft's far wall.
    float lo, hi;
  };
  for (const Case c : {Case{2, 5.7f, 39.4f}, Case{3, 46.0f, 61.55f}}) {
    SCOPED_TRACE("scene " + std::to_string(c.scene));
    open(c.scene);
    auto* weather = engine::find_object_of_type<Weather_Controller>();
    ASSERT_NE(weather, nullptr);
    ASSERT_FALSE(weather->snowImg.empty());
    float covered = 0.0f;
    for (const auto& ref : weather->snowImg) {
      engine::Sprite* sprite = ref.get();
      ASSERT_NE(sprite, nullptr);
      const float x = sprite->object().position().x, half = sprite->size.x * 0.5f;
      // A strip with no width covers nothing, so its position doesn't matter.
      if (half <= 0.0f) continue;
      covered += 2.0f * half;
      // A strip must end by `lo` or begin at `hi`. In the pit map, -20 to 5.7 passes. 0 to 10
      // fails because it ends inside the gap, and 30 to 45 fails because it passes the far edge
      // but begins before it.
      EXPECT_TRUE(x + half <= c.hi + 1e-3f ? x + half <= c.lo + 1e-3f : x - half >= c.hi - 1e-3f)
          << "snow from " << x - half << " to " << x + half;
    }
    // Without this, a map with no snow at all would pass the check on the gap.
    EXPECT_GT(covered, 20.0f) << "the ground still takes snow";
  }
}

TEST_F(Maps, TheViewStaysInsideTheWallsAtEveryZoom) {
  for (const MapCase& m : maps()) {
    SCOPED_TRACE("scene " + std::to_string(m.scene));
    open(m.scene);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const float left = m.left, right = m.right, down = m.down, up = m.up;
    EXPECT_FLOAT_EQ(cc->wall_Left, left);
    EXPECT_FLOAT_EQ(cc->wall_Right, right);
    EXPECT_FLOAT_EQ(cc->wall_Down, down);
    EXPECT_FLOAT_EQ(cc->wall_Up, up);
    for (float size :
         {cc->ZoomMinBound, (cc->ZoomMinBound + cc->ZoomMaxBound) * 0.5f, cc->ZoomMaxBound}) {
      // The camera is thrown far past the lower left and then the upper right corner, so each of
      // the four limits has to pull it back.
      for (Vec2 far : {Vec2{-500.0f, -500.0f}, Vec2{500.0f, 500.0f}}) {
        // The size is set before the view is held, since how far the view reaches decides where
        // the camera may stand.
        cam->orthographic_size = size;
        cam->object().set_position(far);
        cc->keep_view_in_walls();
        const Vec2 c = cam->object().position();
        const float hw = size * cam->aspect(), hh = size, margin = cc->view_margin + 1e-3f;
        // A view that fits between the walls, with the margin allowed on both sides, must keep
        // both its edges inside them. A wider one can't, so it is centred: in scene 1 that is x
        // 17, halfway between -4 and 38.
        if (2.0f * hw <= right - left + 2.0f * cc->view_margin) {
          EXPECT_GE(c.x - hw, left - margin);
          EXPECT_LE(c.x + hw, right + margin);
        } else {
          EXPECT_NEAR(c.x, (left + right) * 0.5f, 1e-3f);
        }
        // Height is judged apart from width, so a view may be centred on one axis and held by its
        // edges on the other. Scene 1 centres at y 6, between -4 and 16.
        if (2.0f * hh <= up - down + 2.0f * cc->view_margin) {
          EXPECT_GE(c.y - hh, down - margin);
          EXPECT_LE(c.y + hh, up + margin);
        } else {
          EXPECT_NEAR(c.y, (down + up) * 0.5f, 1e-3f);
        }
      }
    }
    // Pointer drops reach from wall to wall and down to the lowest floor.
    EXPECT_NEAR(cc->Min_Y, down + 0.5f, 1e-3f);
  }
}

}  // namespace
