// The first map played headless with scripted input.
#include "content/sandbox_map.h"

#include <gtest/gtest.h>

#include "bodies/item.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "props/props_controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/item_menu.h"
#include "tests/common/scene1_fixture.h"

using engine::Vec2;

// Plays the real first map with one crate already resting on the floor. The helpers turn control
// names and world points into pointer input, so the tests go through the same press handling as a
// player.
class SandboxMap : public testing_support::Scene1Fixture {
 public:
  void SetUp() override {
    Scene1Fixture::SetUp();
    // The map starts empty: a crate is dropped on the floor as the side bar does.
    props = engine::find_object_of_type<props_controller>();
    // A fatal failure here ends SetUp, and the test body is then not run, so props is not null in
    // the tests.
    ASSERT_NE(props, nullptr);
    h.pointer_to_world({8.0f, -3.4f});
    h.frame();
    // Starts the drag and ends it at once with the pointer unmoved, which leaves the crate near
    // (8, -3.4) to fall the last bit.
    props->new_Misc(0);
    props->prop_Drag_Released();
    h.frame(30);  // let it settle
  }
  props_controller* props = nullptr;
  engine::Object& the_crate() {
    EXPECT_FALSE(props->props.empty());
    return props->props.front()->object();
  }
  engine::Object& find(const std::string& name) {
    engine::Object* o = h.scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  /// Screen point at the centre of a control.
  Vec2 control_centre(const std::string& name) {
    auto* rect = find(name).get_component<engine::ui::Rect>();
    engine::ui::RectArea r = rect->overlay_rect();
    // The rectangle is in overlay units while the pointer takes screen points, so the centre has
    // to be converted.
    return h.runtime().overlay().overlay_to_screen((r.min + r.max) * 0.5f);
  }
  // Press and release fall in separate frames, so the interface sees a full click.
  void tap_screen(Vec2 screen) {
    h.pointer_to(screen);
    h.press();
    h.frame();
    h.release();
    h.frame();
  }
  void tap_world(Vec2 world) {
    h.pointer_to_world(world);
    h.press();
    h.frame();
    h.release();
    h.frame();
  }
};

TEST_F(SandboxMap, SceneHasTheNamedWallsCameraAndControllers) {
  for (const char* wall : {"ground", "left", "right", "up"}) {
    engine::Object& w = find(wall);
    EXPECT_EQ(w.tag, "wall");
    EXPECT_NE(w.get_component<engine::BoxCollider>(), nullptr);
  }
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->object().tag, "MainCamera");
  EXPECT_GE(cam->orthographic_size, 3.0f);
  EXPECT_LE(cam->orthographic_size, 6.0f);
  cam_controll* cc = cam_controll::Instance();
  ASSERT_NE(cc, nullptr);
  EXPECT_NE(cc->music(), nullptr);
  EXPECT_LE(cc->borderLeft, cc->borderRight);
  EXPECT_LE(cc->borderDown, cc->borderUp);
  // The floor's top and the left wall's face lie in the splat bands of the walls' data.
  engine::Bounds floor = find("ground").get_component<engine::BoxCollider>()->bounds();
  EXPECT_NEAR(floor.max.y, -4.0f, 0.05f);
  engine::Bounds left = find("left").get_component<engine::BoxCollider>()->bounds();
  EXPECT_NEAR(left.max.x, -4.0f, 0.05f);
  // Props rest on the floor.
  EXPECT_GT(the_crate().position().y, -4.0f);
  // The crate's centre must be less than one unit above the floor's top at -4: resting there,
  // neither sunk in nor hanging in the air.
  EXPECT_LT(the_crate().position().y, -3.0f);
}

TEST_F(SandboxMap, CrateIsGrabbedDraggedAndThrown) {
  engine::Object& crate = the_crate();
  auto* body = crate.get_component<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  const Vec2 start = crate.position();

  h.pointer_to_world(start);
  h.press();
  h.frame();
  for (int i = 1; i <= 20; ++i) {
    // Twenty steps end 3 units right of and 2.4 above the start. The limits below, 2.5 and 2,
    // leave room for the crate to lag behind the pointer.
    h.pointer_to_world(start + Vec2{0.15f * static_cast<float>(i), 0.12f * static_cast<float>(i)});
    h.frame();
  }
  const Vec2 held = crate.position();
  EXPECT_GT(held.x, start.x + 2.5f);
  EXPECT_GT(held.y, start.y + 2.0f);
  h.release();
  h.frame();
  // The body has to keep the speed of the drag after the release; the next 20 frames show it
  // travelling on with no pointer holding it.
  EXPECT_GT(body->velocity().x, 1.0f);
  const Vec2 released = crate.position();
  h.frame(20);
  EXPECT_GT(crate.position().x, released.x + 0.5f);  // still flying on
  EXPECT_TRUE(cam_controll::Instance()->can_drag);
}

TEST_F(SandboxMap, DoubleClickOpensTheMenuAndFreezeClosesIt) {
  engine::Object& crate = the_crate();
  // Copied once so that both taps hit the same point and count as a double click.
  const Vec2 at = crate.position();
  tap_world(at);
  tap_world(at);
  engine::Object& menu = find("ItemMenu");
  ASSERT_TRUE(menu.active_self());
  // The open menu stops game time, yet the tap on Freeze must still work, since interface input
  // runs on frames and not on scaled time.
  EXPECT_EQ(h.runtime().time().time_scale(), 0.0f);

  tap_screen(control_centre("Freeze"));
  EXPECT_FALSE(menu.active_self());
  EXPECT_EQ(h.runtime().time().time_scale(), 1.0f);
  auto* it = crate.get_component<item>();
  ASSERT_NE(it, nullptr);
  EXPECT_TRUE(it->is_Freezed);
  EXPECT_EQ(it->rb->constraints(), static_cast<std::uint32_t>(engine::kFreezeAll));
}

TEST_F(SandboxMap, RemoveToolDeletesWhatItTouches) {
  // A press on a menu button stays with the button: the scene area never sees it.
  h.pointer_to(control_centre("tool_remove"));
  h.press();
  h.frame();
  EXPECT_FALSE(cam_controll::Instance()->touching_Screen);
  h.release();
  h.frame();
  EXPECT_EQ(cam_controll::Instance()->GAME_STATE, cam_controll::REMOVE_STATE);
  // A Ref is used because the crate is about to be destroyed; it turns empty then, where a plain
  // reference would dangle.
  engine::Ref<engine::Object> crate(&the_crate());
  tap_world(crate->position());
  EXPECT_FALSE(static_cast<bool>(crate));
  EXPECT_TRUE(h.logged("item delete"));

  tap_screen(control_centre("tool_move"));
  EXPECT_EQ(cam_controll::Instance()->GAME_STATE, cam_controll::MOVE_STATE);
}

TEST_F(SandboxMap, DragOnEmptySceneWithTheMousePansTheCamera) {
  engine::Camera* cam = engine::Camera::main();
  const Vec2 before = cam->object().position();
  h.pointer_to({640.0f, 200.0f});  // open air above the props
  h.press();
  h.frame();
  for (int i = 1; i <= 10; ++i) {
    // The pointer moves left by 200 pixels in all and the camera must go right, as if the scene
    // were pulled along under the pointer.
    h.pointer_to({640.0f - 20.0f * static_cast<float>(i), 200.0f});
    h.frame();
  }
  h.release();
  h.frame();
  EXPECT_GT(cam->object().position().x, before.x + 1.0f);
}

TEST_F(SandboxMap, WideScreenKeepsTheControlsAtTheEdgesAndPansFromTheSides) {
  h.runtime().screen_width = 1600;
  // The frame lays the controls out for the new width before their rectangles are read.
  h.frame();
  // The tool button hangs from the screen's top-right corner, not from a 1280-wide middle.
  engine::ui::RectArea tool = find("ToolButton").get_component<engine::ui::Rect>()->overlay_rect();
  EXPECT_NEAR(tool.max.x, h.runtime().overlay().size().x - 20.0f, 0.5f);

  // A drag on empty scene near the right edge reaches the scene area and pans.
  engine::Camera* cam = engine::Camera::main();
  const float before = cam->object().position().x;
  // This x lies beyond 1280, so the press is handled only if the scene area has grown with the
  // screen.
  h.pointer_to({1560.0f, 450.0f});
  h.press();
  h.frame();
  EXPECT_TRUE(cam_controll::Instance()->touching_Screen);
  for (int i = 1; i <= 10; ++i) {
    h.pointer_to({1560.0f - 20.0f * static_cast<float>(i), 450.0f});
    h.frame();
  }
  h.release();
  h.frame();
  // Ten steps of 20 pixels make 200; at 72 pixels to a world unit the camera moves about 2.78
  // units.
  EXPECT_NEAR(cam->object().position().x, before + 200.0f / 72.0f, 0.01f);
}
