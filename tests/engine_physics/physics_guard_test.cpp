// Bodies whose pose or speed stops being finite, or that leave the world's bounds, are
// removed with their object after the step; the rest of the world carries on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/guard.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One way to send a body out of control. The name becomes part of the test's name, so gtest needs
// it unique and made of letters, digits and underscores; the reason is a piece of the log line
// expected after the push.
struct Push {
  const char* name;
  std::function<void(Object&)> push;
  const char* reason;
};

// gtest finds this overload by argument lookup and prints the case's name when a test fails, not
// the raw bytes of the struct.
void PrintTo(const Push& p, std::ostream* os) {
  *os << p.name;
}

struct Guard : ::testing::TestWithParam<Push> {
  Harness h{0.02f};

  Object& box(const std::string& name, Vec2 at) {
    Object& o = h.create(name);
    o.set_position(at);
    o.add_component<Rigidbody>();
    o.add_component<BoxCollider>(Vec2{1, 1});
    return o;
  }
  // The top lies at y = -1 + 0.5 = -0.5, so a box one unit high rests with its centre at y = 0,
  // the height checked at the end of the test.
  void floor() {
    Object& o = h.create("ground");
    o.set_position({0, -1});
    o.add_component<BoxCollider>(Vec2{40, 1});
  }
};

}  // namespace

TEST_P(Guard, RunawayBodyIsRemovedWithOneLogLineAndTheWorldCarriesOn) {
  floor();
  Object& bad = box("bad", {0, 0.5f});
  Object& good = box("good", {3, 0.5f});
  // Taken before the push: `bad` dangles once the object is removed, while a Ref can still be
  // asked whether its object exists.
  Ref<Object> bad_ref(bad), good_ref(good);
  h.frame(5);  // both settle on the floor
  GetParam().push(bad);
  h.frame();
  EXPECT_FALSE(bad_ref) << "removed at the end of the frame of its step";
  ASSERT_TRUE(good_ref);
  EXPECT_EQ(h.log_count("physics: removed bad"), 1);
  EXPECT_TRUE(h.logged(GetParam().reason));
  h.frame(20);
  // The prefix carries no name, so a removal of the other box would be counted here too.
  EXPECT_EQ(h.log_count("physics: removed"), 1) << "one line, once";
  const Vec2 p = good_ref->position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_NEAR(p.y, 0.0f, 0.1f) << "the other box still rests on the floor";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Guard,
    ::testing::Values(
        Push{"InfiniteSpeed",
             [](Object& o) {
               o.get_component<Rigidbody>()->set_velocity({kInf, 0});
             },
             "not finite"},
        Push{"NaNSpin", [](Object& o) { o.get_component<Rigidbody>()->set_angular_velocity(kNaN); },
             "not finite"},
        Push{"InfiniteImpulse",
             [](Object& o) {
               o.get_component<Rigidbody>()->add_force({0, kInf}, ForceMode::Impulse);
             },
             "not finite"},
        Push{"NaNPosition",
             [](Object& o) {
               o.set_position({kNaN, 1});
             },
             "pose is not finite"},
        Push{"InfinitePosition",
             [](Object& o) {
               o.set_position({0, -kInf});
             },
             "not finite"},
        Push{"FarBeyondTheWalls",
             [](Object& o) {
               // A finite pose, so only the bounds check can catch it.
               o.set_position({0, -5000});
             },
             "left the world's bounds"}),
    [](const ::testing::TestParamInfo<Push>& i) { return std::string(i.param.name); });

TEST(PhysicsGuard, BoundsCanBeSetButNotEmptiedOrMadeInfinite) {
  Harness h{0.02f};
  Physics& physics = h.runtime().physics();
  set_world_bounds(physics, {{-10, -10}, {10, 10}});
  // Inverted, infinite and NaN boxes are refused in turn and the first box stays in force; each of
  // them has another min.x, so the check on min.x would show any that got through.
  set_world_bounds(physics, {{5, 5}, {-5, -5}});
  set_world_bounds(physics, {{-kInf, -10}, {10, 10}});
  set_world_bounds(physics, {{kNaN, -10}, {10, 10}});
  EXPECT_EQ(world_bounds(physics).min.x, -10.0f);
  EXPECT_EQ(world_bounds(physics).max.y, 10.0f);

  Object& o = h.create("faller");
  o.set_position({0, 9});
  o.add_component<Rigidbody>();
  Ref<Object> ref(o);
  // Free fall from y = 9 covers about 4.9 in the first second, leaving the body near 4.1; over
  // three seconds it comes to about 44, far past the lower bound.
  h.run_for(1.0f);
  EXPECT_TRUE(ref) << "still inside";
  h.run_for(2.0f);
  EXPECT_FALSE(ref) << "fell out below y = -10";
  EXPECT_EQ(h.log_count("left the world's bounds"), 1);
}
