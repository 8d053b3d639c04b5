// The fastest bodies the game can make, fired at the thinnest static shape of every
// registered scene, with Box2D's continuous pass and with the crowd's sweep: none gets
// through. Box2D moves no body further than b2_maxTranslation in a step, so that speed
// bounds every blast, throw, shot and thruster.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "engine/physics/fast_sweep.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/harness.h"

using engine::Vec2;

namespace {

struct Thinnest {
  b2Fixture* fixture = nullptr;
  float thickness = 0.0f;
  b2Vec2 centre{0, 0};
  b2Vec2 across{0, 0};  // world normal of the edge the narrowest width is measured from
};

// The thinnest non-sensor polygon on a static body, and the direction across it.
Thinnest thinnest_static(b2World& world) {
  Thinnest best;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_staticBody) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor() || f->GetShape()->GetType() != b2Shape::e_polygon) continue;
      const auto& p = *static_cast<const b2PolygonShape*>(f->GetShape());
      float t = engine::shape_thickness(p);
      if (best.fixture && t >= best.thickness) continue;
      int edge = 0;
      float narrowest = 1e9f;
      for (int i = 0; i < p.m_count; ++i) {
        float w = 0.0f;
        for (int j = 0; j < p.m_count; ++j)
          w = std::max(w, b2Dot(p.m_normals[i], p.m_vertices[i] - p.m_vertices[j]));
        if (w < narrowest) narrowest = w, edge = i;
      }
      best = {f, t, b2Mul(b->GetTransform(), p.m_centroid),
              b2Mul(b->GetTransform().q, p.m_normals[edge])};
    }
  }
  return best;
}

bool inside_static(b2World& world, b2Vec2 p) {
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_staticBody)
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor() && f->TestPoint(p)) return true;
  return false;
}

struct Shot {
  const char* name;
  Vec2 size;   // a box; x == 0: a circle of radius size.y
  float spin;  // degrees per second
};

// The smallest and the thinnest things that fly: a pebble, a coin-sized disc, a blade turning.
const Shot kShots[] = {
    {"small box", {0.08f, 0.08f}, 0.0f},
    {"small disc", {0.0f, 0.04f}, 0.0f},
    {"spinning blade", {0.9f, 0.04f}, 2000.0f},
};

TEST(ThinShapes, TheFastestBodiesNeverPassTheThinnestStaticShapeOfAnyScene) {
  std::vector<int> scenes;
  {
    engine::testing::Harness h;
    content::register_scenes(h.runtime());
    scenes = h.runtime().registered_scenes();
  }
  ASSERT_GE(scenes.size(), 4u);
  int fired = 0;
  for (int scene : scenes)
    for (int budget : {engine::FastSweep::kDefaultContactBudget, 0}) {
      engine::testing::Harness h(0.02f);
      content::register_scenes(h.runtime());
      h.runtime().load_scene(scene);
      h.frame(2);
      engine::Physics& physics = h.runtime().physics();
      physics.set_sweep_contact_budget(budget);
      b2World& world = *physics.native();
      const Thinnest thin = thinnest_static(world);
      if (!thin.fixture) continue;  // a menu without walls
      // From whichever side is open, straight across the narrowest width.
      b2Vec2 n = thin.across;
      auto start = [&](float gap) { return thin.centre + (gap + thin.thickness) * n; };
      if (inside_static(world, start(3.0f))) n = -n;
      const float fly = b2_maxTranslation / 0.02f;
      for (const Shot& shot : kShots)
        // Starts a quarter of a step apart, so that some step ends inside the shape, past
        // its middle or beyond it.
        for (int phase = 0; phase < 8; ++phase) {
          const b2Vec2 from = start(3.0f + 0.25f * static_cast<float>(phase));
          if (inside_static(world, from)) continue;
          SCOPED_TRACE("scene " + std::to_string(scene) + ", budget " + std::to_string(budget) +
                       ", " + shot.name + ", phase " + std::to_string(phase));
          engine::Object& o = h.create("bullet");
          o.set_position({from.x, from.y});
          o.set_rotation(90.0f);
          engine::RigidbodyDef def;
          def.gravity_scale = 0.0f;
          auto& rb = o.add_component<engine::Rigidbody>(def);
          if (shot.size.x == 0.0f)
            o.add_component<engine::CircleCollider>(shot.size.y);
          else
            o.add_component<engine::BoxCollider>(shot.size);
          h.frame();
          rb.set_velocity({-n.x * fly, -n.y * fly});
          rb.set_angular_velocity(shot.spin);
          ++fired;
          float nearest = 1e9f;
          for (int i = 0; i < 8 && rb.native(); ++i) {
            h.frame();
            const b2Vec2 p = rb.native()->GetWorldCenter();
            const float side = b2Dot(p - thin.centre, n);
            nearest = std::min(nearest, side);
            ASSERT_GT(side, 0.0f) << "through a shape " << thin.thickness << " thick at ("
                                  << thin.centre.x << ", " << thin.centre.y << ")";
          }
          EXPECT_LT(nearest, thin.thickness) << "the shot reached the shape";
          engine::destroy(o);
          h.frame();
        }
    }
  EXPECT_GE(fired, 200) << "most scenes have walls to fire at";
}

}  // namespace
