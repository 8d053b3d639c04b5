// The crowd's continuous collision: how thick a shape is, and which bodies a step sweeps.
#include "engine/physics/fast_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

struct ThicknessCase {
  const char* name;
  std::vector<b2Vec2> points;  // a polygon; one point: a circle of radius x
  float expected;              // skin included
};

TEST(FastSweep, AShapeIsAsThickAsItsNarrowestWidth) {
  const float skin = 2.0f * b2_polygonRadius;
  const ThicknessCase cases[] = {
      {"flat box", {{-2, -0.05f}, {2, -0.05f}, {2, 0.05f}, {-2, 0.05f}}, 0.1f + skin},
      {"upright box", {{-0.1f, -3}, {0.1f, -3}, {0.1f, 3}, {-0.1f, 3}}, 0.2f + skin},
      // A square turned by 45 degrees is still as wide as its side, not its diagonal.
      {"turned square", {{0, -0.7071f}, {0.7071f, 0}, {0, 0.7071f}, {-0.7071f, 0}}, 1.0f + skin},
      // A right triangle with legs 3 and 4: narrowest across its hypotenuse, 12/5.
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 2.4f + skin},
      {"circle", {{0.3f, 0}}, 0.6f},
  };
  for (const ThicknessCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.points.size() == 1) {
      b2CircleShape circle;
      circle.m_radius = c.points[0].x;
      EXPECT_NEAR(shape_thickness(circle), c.expected, 1e-3f);
    } else {
      b2PolygonShape poly;
      poly.Set(c.points.data(), static_cast<int>(c.points.size()));
      EXPECT_NEAR(shape_thickness(poly), c.expected, 1e-3f);
    }
  }
}

struct Crowd : ::testing::Test {
  engine::testing::Harness h{0.02f};
  Object& wall;
  Crowd() : wall(h.create("wall")) {
    wall.set_position({0, -0.05f});
    wall.add_component<BoxCollider>(Vec2{40, 0.1f});
    h.runtime().physics().set_sweep_contact_budget(0);  // always the sweep
  }
  Rigidbody& box(Vec2 at, Vec2 size = {0.5f, 0.5f}) {
    Object& o = h.create("box");
    o.set_position(at);
    o.add_component<BoxCollider>(size);
    return o.add_component<Rigidbody>();
  }
};

TEST_F(Crowd, ARestingPileSweepsNothingAndAFastBodyIsSwept) {
  for (int i = 0; i < 30; ++i)
    box({static_cast<float>(i % 10) * 0.6f - 3.0f, 0.3f + static_cast<float>(i / 10) * 0.55f});
  h.frame(150);
  EXPECT_EQ(h.runtime().physics().last_swept(), 0);
  Rigidbody& fast = box({8, 5}, {0.1f, 0.1f});
  h.frame();
  fast.set_velocity({0, -90});
  h.frame();
  EXPECT_EQ(h.runtime().physics().last_swept(), 1);
}

TEST_F(Crowd, AFastBodyStopsOnTheNearFaceOfAThinFloorAndKeepsItsSpeedForTheContact) {
  // The thin floor is 0.1 thick: 80 m/s moves 1.6 in a step, far through it.
  Rigidbody& fast = box({2, 3}, {0.1f, 0.1f});
  h.frame();
  fast.set_velocity({0, -80});
  h.frame(3);
  EXPECT_GT(fast.position().y, 0.0f) << "stopped above the floor";
  EXPECT_LT(fast.position().y, 0.2f) << "and on it, not short of it";
  h.frame(30);
  EXPECT_GT(fast.position().y, 0.0f);
  EXPECT_LT(fast.velocity().length(), 1.0f) << "at rest on the floor";
}

TEST_F(Crowd, AFastBodySlidingOnTheFloorKeepsGoing) {
  // It touches the floor at the start of every step: no sweep may hold it there.
  Rigidbody& fast = box({-15, 0.25f});
  h.frame(20);
  fast.set_velocity({60, 0});
  h.frame(5);
  EXPECT_GT(fast.position().x, -10.0f);
  EXPECT_GT(fast.position().y, 0.2f) << "on the floor, not in it";
}

TEST_F(Crowd, ABodyPassingBesideAShapeIsNotStopped) {
  Rigidbody& fast = box({25, 3}, {0.1f, 0.1f});  // past the floor's right end
  h.frame();
  fast.set_velocity({0, -80});
  h.frame(3);
  EXPECT_LT(fast.position().y, -1.0f);
}

// A thin blade turning fast, fired straight down at a slab at the fastest speed a step allows,
// from starts a quarter of a step apart so that some step ends with it deep in the slab. Its
// centre must never get past the slab's middle, where the contact would push it out below.
TEST(FastSweep, ASpinningBladeNeverGetsPastTheMiddleOfASlab) {
  const float fly = b2_maxTranslation / 0.02f;
  for (float thickness : {1.2f, 1.5f})
    for (int budget : {FastSweep::kDefaultContactBudget, 0})
      for (int phase = 0; phase < 8; ++phase) {
        SCOPED_TRACE("slab " + std::to_string(thickness) + ", budget " + std::to_string(budget) +
                     ", phase " + std::to_string(phase));
        engine::testing::Harness h(0.02f);
        h.runtime().physics().set_sweep_contact_budget(budget);
        Object& slab = h.create("slab");
        slab.set_position({0, -thickness / 2});
        slab.add_component<BoxCollider>(Vec2{12, thickness});
        Object& o = h.create("blade");
        o.set_position({0, 3.0f + 0.25f * static_cast<float>(phase)});
        o.set_rotation(90.0f);
        RigidbodyDef def;
        def.gravity_scale = 0.0f;
        auto& rb = o.add_component<Rigidbody>(def);
        o.add_component<BoxCollider>(Vec2{0.9f, 0.04f});
        h.frame();
        rb.set_velocity({0, -fly});
        rb.set_angular_velocity(2000.0f);
        float lowest = 1e9f;
        for (int i = 0; i < 8; ++i) {
          h.frame();
          lowest = std::min(lowest, rb.position().y);
          if (rb.position().y <= -thickness / 2) {
            ADD_FAILURE() << "past the middle after " << i + 1 << " steps, at " << rb.position().y;
            break;
          }
        }
        EXPECT_LT(lowest, 0.5f) << "the blade reached the slab";
        h.frame(40);
        EXPECT_GT(rb.position().y, -0.1f) << "pushed back out on top";
      }
}

}  // namespace
