// The walking lesson's walker: level 1 builds it with both legs under the ground, and it steps
// and hops on the player's own keys without leaving its room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/level_scenes.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/testing/harness.h"
#include "level/Movement.h"

namespace {

// Loads the first level for real and reads the same level's course data beside it, so the tests
// compare the live walker with the room the course declares.
class LevelWalker : public ::testing::Test {
 public:
  engine::testing::Harness h;
  Movement* walker = nullptr;
  content::CourseWalker room;

  // Sounds and scenes are registered before the load, which looks up scene 5 among them. The
  // ASSERTs guard the pointers used after them, and a failure here keeps the test body from
  // running. The last second lets the walker settle on its legs.
  void SetUp() override {
    content::register_game_sounds();
    content::register_scenes(h.runtime());
    h.runtime().load_scene(5);
    h.frame();
    const content::LevelCourse course = content::level_course(0);
    ASSERT_TRUE(course.walker.has_value());
    room = *course.walker;
    engine::Object* o = h.runtime().scene().find("Walker");
    ASSERT_NE(o, nullptr);
    walker = o->get_component<Movement>();
    ASSERT_NE(walker, nullptr);
    h.run_for(1.0f);
  }
  // The torso is reached as a sibling of the left leg, so this relies on both having the same
  // parent and on the child's name.
  [[nodiscard]] engine::Vec2 torso() const {
    return walker->leftLeg->parent()->find_child("torso")->position();
  }
  // Without an animator this gives an empty string, so a state check fails with a message and no
  // null is followed.
  [[nodiscard]] std::string state() const { return walker->anim ? walker->anim->current() : ""; }
};

TEST_F(LevelWalker, StandsInItsRoomOnBothLegs) {
  ASSERT_NE(walker->leftLegRB.get(), nullptr);
  ASSERT_NE(walker->rightLegRB.get(), nullptr);
  // One body assigned to both legs would pass the two null checks above.
  EXPECT_NE(walker->leftLegRB.get(), walker->rightLegRB.get());
  ASSERT_NE(walker->anim.get(), nullptr);
  EXPECT_EQ(state(), "idle");
  // Any second Movement in the level has another address and fails here.
  for (const Movement* m : engine::find_objects_of_type<Movement>())
    EXPECT_EQ(m, walker) << "one walker";
  const engine::Vec2 t = torso();
  EXPECT_GT(t.x, room.x0);
  EXPECT_LT(t.x, room.x1);
  // Being inside the room is not enough: a torso lying on the floor would also be over it, hence
  // the 0.6 of clearance.
  EXPECT_GT(t.y, room.floor + 0.6f) << "on its legs";
  EXPECT_LT(t.y, room.ceiling);
  for (engine::Rigidbody* leg : {walker->leftLegRB.get(), walker->rightLegRB.get()})
    EXPECT_LT(leg->position().y, t.y) << "legs under the torso";
}

TEST_F(LevelWalker, HeldKeysStepItAndSpaceHopsIt) {
  // Right playing WalkLeft is no mix-up: a step to the right pushes the left leg first, and a step
  // to the left the right leg.
  struct Case {
    const char* key;
    const char* state;  // played while the key is held
    float sign;         // of the walk
  };
  for (Case c : {Case{"Right", "WalkLeft", 1.0f}, Case{"Left", "WalkRight", -1.0f},
                 Case{"D", "WalkLeft", 1.0f}}) {
    SCOPED_TRACE(c.key);
    const float x0 = torso().x;
    h.key(c.key, true);
    h.run_for(1.0f);
    EXPECT_EQ(state(), c.state);
    EXPECT_GT(walker->pending_steps(), 0u);
    // Multiplying by the sign lets one check serve both ways: a move of -0.5 under Left gives 0.5,
    // which passes 0.4.
    EXPECT_GT((torso().x - x0) * c.sign, 0.4f) << "a second of steps";
    h.key(c.key, false);
    // The steps already queued still run after the release, so a second is allowed for them to end
    // and for the next key to start from rest.
    h.run_for(1.0f);
    EXPECT_EQ(state(), "idle");
    EXPECT_EQ(walker->pending_steps(), 0u);
  }
  const float stand = torso().y;
  // The hop is judged by its peak, since the walker may be back down by the last frame; the final
  // height is then compared with the standing one.
  float top = stand;
  h.key("Space", true);
  h.frame();
  h.key("Space", false);
  for (int i = 0; i < 60; ++i) {
    h.frame();
    top = std::max(top, torso().y);
  }
  EXPECT_GT(top - stand, 0.2f) << "a hop";
  EXPECT_NEAR(torso().y, stand, 0.1f) << "and back on its feet";
}

TEST_F(LevelWalker, NeverLeavesItsRoomHoweverLongTheKeyIsHeld) {
  for (const char* key : {"Right", "Left"}) {
    SCOPED_TRACE(key);
    h.key(key, true);
    // Each key is held for 480 frames, with a further frame at every thirtieth for a tap of Space,
    // 16 taps in all. Bounds are checked on each pass, so a brief escape is caught with its index.
    // Left starts where the Right run ended.
    for (int i = 0; i < 60 * 8; ++i) {
      h.frame();
      if (i % 30 == 0) {
        h.key("Space", true);
        h.frame();
        h.key("Space", false);
      }
      const engine::Vec2 t = torso();
      ASSERT_GT(t.x, room.x0) << i;
      ASSERT_LT(t.x, room.x1) << i;
      ASSERT_GT(t.y, room.floor) << i;
      ASSERT_LT(t.y, room.ceiling) << i;
    }
    h.key(key, false);
    h.run_for(1.0f);
    EXPECT_GT(torso().y, room.floor + 0.6f) << "still on its legs";
  }
}

}  // namespace
