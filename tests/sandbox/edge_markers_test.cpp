// A living out of view has a marker at the screen edge pointing towards it; tapping the
// marker pans there.
#include "sandbox/edge_markers.h"

#include <gtest/gtest.h>

#include "bodies/Body_Controller.h"
#include "content/scenes.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "props/livings_controller.h"

namespace {

TEST(EdgeMarkers, AnOutOfViewLivingIsMarkedOnItsSideAndATapPansToIt) {
  engine::testing::Harness h;
  content::register_scenes(h.runtime());
  h.runtime().load_scene(1);
  h.frame(2);
  auto* lc = engine::find_object_of_type<livings_controller>();
  auto* em = engine::find_object_of_type<edge_markers>();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(lc && em && cam && !em->markers.empty());
  // A human standing at the left of the room, in the opening view.
  h.pointer_to_world({-1.0f, -2.5f});
  h.frame();
  lc->new_Living_Drag_Begin(0);
  lc->living_Drag_Released();
  h.frame(30);
  EXPECT_EQ(em->shown(), 0);

  // The view moves off to the right: the human is off its left edge.
  cam->object().set_position({30.0f, 0.0f});
  h.frame();
  ASSERT_EQ(em->shown(), 1);
  engine::ui::Rect& marker = *em->markers[0];
  EXPECT_TRUE(marker.object().active_self());
  const engine::ui::Overlay& overlay = h.runtime().overlay();
  EXPECT_LT(marker.overlay_position().x, 100.0f);
  EXPECT_GT(marker.overlay_position().y, 0.0f);
  EXPECT_LT(marker.overlay_position().y, overlay.size().y);
  EXPECT_TRUE(marker.get_component<engine::ui::Image>()->texture == em->arrows[0]);

  marker.get_component<engine::ui::Button>()->click();
  h.frame();
  const engine::Vec2 body = lc->Livings[0]->get_body_pos();
  const engine::Vec2 c = cam->object().position();
  EXPECT_LE(std::fabs(body.x - c.x), cam->orthographic_size * cam->aspect());
  EXPECT_LE(std::fabs(body.y - c.y), cam->orthographic_size);
  EXPECT_EQ(em->shown(), 0);
  EXPECT_FALSE(marker.object().active_self());
}

}  // namespace
