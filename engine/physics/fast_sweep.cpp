#include "engine/physics/fast_sweep.h"

#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cmath>

namespace engine {

float shape_thickness(const b2Shape& shape) {
  const float skin = 2.0f * shape.m_radius;
  switch (shape.GetType()) {
    case b2Shape::e_circle:
      return skin;
    case b2Shape::e_polygon: {
      const auto& p = static_cast<const b2PolygonShape&>(shape);
      if (p.m_count < 3) return 0.0f;
      // The narrowest width of a convex polygon is across one of its edges.
      float narrowest = std::numeric_limits<float>::infinity();
      for (int i = 0; i < p.m_count; ++i) {
        float width = 0.0f;
        for (int j = 0; j < p.m_count; ++j)
          width = std::max(width, b2Dot(p.m_normals[i], p.m_vertices[i] - p.m_vertices[j]));
        narrowest = std::min(narrowest, width);
      }
      return narrowest + skin;
    }
    default:  // edges and chains: no inside, only the skin
      return skin;
  }
}

float FastSweep::thinnest_static(b2World& world) {
  if (!dirty_) return thinnest_;
  dirty_ = false;
  thinnest_ = std::numeric_limits<float>::infinity();
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_staticBody) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (!f->IsSensor()) thinnest_ = std::min(thinnest_, shape_thickness(*f->GetShape()));
  }
  return thinnest_;
}

bool FastSweep::moved_past(const b2Body& body, b2Vec2 c0, float a0, float limit) {
  if (body.GetType() != b2_dynamicBody || !body.IsAwake()) return false;
  const b2Vec2 c = body.GetWorldCenter();
  float moved = (c - c0).Length();
  if (moved > limit) return true;
  float turned = std::fabs(body.GetAngle() - a0);
  if (turned == 0.0f) return false;
  // A turn moves the farthest point of the body by its reach times the angle.
  float reach = 0.0f;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    const b2AABB& box = f->GetAABB(0);
    float dx = std::max(std::fabs(box.lowerBound.x - c.x), std::fabs(box.upperBound.x - c.x));
    float dy = std::max(std::fabs(box.lowerBound.y - c.y), std::fabs(box.upperBound.y - c.y));
    reach = std::max(reach, std::sqrt(dx * dx + dy * dy));
  }
  return moved + turned * reach > limit;
}

namespace {

struct Gather : b2QueryCallback {
  const b2Body* self;
  bool bullet;
  std::vector<b2Fixture*>* out;
  bool ReportFixture(b2Fixture* f) override {
    const b2Body* other = f->GetBody();
    if (other == self || f->IsSensor()) return true;
    if (other->GetType() == b2_dynamicBody && !bullet) return true;
    out->push_back(f);
    return true;
  }
};

b2Sweep still_sweep(const b2Body& b) {
  b2Sweep s;
  s.localCenter = b.GetLocalCenter();
  s.c0 = s.c = b.GetWorldCenter();
  s.a0 = s.a = b.GetAngle();
  s.alpha0 = 0.0f;
  return s;
}

// The part of a shape deeper than `depth` inside it, for the shapes that have an inside: a body
// that reaches it is about to pass the shape's middle. False for edges, chains and a polygon
// too small to keep a core.
bool core_of(const b2Shape& shape, float depth, b2PolygonShape& poly, b2CircleShape& circle,
             const b2Shape*& out) {
  if (shape.GetType() == b2Shape::e_circle) {
    const auto& c = static_cast<const b2CircleShape&>(shape);
    if (c.m_radius <= depth) return false;
    circle.m_p = c.m_p;
    circle.m_radius = c.m_radius - depth;
    out = &circle;
    return true;
  }
  if (shape.GetType() != b2Shape::e_polygon) return false;
  const auto& p = static_cast<const b2PolygonShape&>(shape);
  if (p.m_count < 3) return false;
  // Each corner moves in to where its two edges meet once both are moved in by `depth` (the
  // skin stays on the core, so the two outer surfaces are `depth` apart).
  b2Vec2 points[b2_maxPolygonVertices];
  for (int i = 0; i < p.m_count; ++i) {
    const b2Vec2 na = p.m_normals[(i + p.m_count - 1) % p.m_count];
    const b2Vec2 nb = p.m_normals[i];
    const float k = 1.0f + b2Dot(na, nb);
    if (k < 0.1f) return false;  // a needle-sharp corner
    points[i] = p.m_vertices[i] - (depth / k) * (na + nb);
    // A short edge that vanishes would push the corner out of the shape: no core then.
    for (int j = 0; j < p.m_count; ++j)
      if (b2Dot(p.m_normals[j], points[i] - p.m_vertices[j]) > -0.5f * depth) return false;
  }
  poly.Set(points, p.m_count);
  if (poly.m_count < 3) return false;
  out = &poly;
  return true;
}

// A joint that keeps the two bodies from colliding.
bool joined_apart(b2Body& a, const b2Body* b) {
  for (b2JointEdge* e = a.GetJointList(); e; e = e->next)
    if (e->other == b && !e->joint->GetCollideConnected()) return true;
  return false;
}

}  // namespace

float FastSweep::sweep(b2World& world, b2ContactFilter& filter, b2Body& body, b2Vec2 c0, float a0) {
  b2Sweep move;
  move.localCenter = body.GetLocalCenter();
  move.c0 = c0;
  move.a0 = a0;
  move.c = body.GetWorldCenter();
  move.a = body.GetAngle();
  move.alpha0 = 0.0f;
  b2Transform from, to;
  move.GetTransform(&from, 0.0f);
  move.GetTransform(&to, 1.0f);
  b2AABB path;
  bool any = false;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2AABB a, b;
      f->GetShape()->ComputeAABB(&a, from, child);
      f->GetShape()->ComputeAABB(&b, to, child);
      a.Combine(b);
      if (any)
        path.Combine(a);
      else
        path = a;
      any = true;
    }
  }
  if (!any) return 1.0f;
  found_.clear();
  Gather gather;
  gather.self = &body;
  gather.bullet = body.IsBullet();
  gather.out = &found_;
  world.QueryAABB(&gather, path);

  float first = 1.0f;
  for (b2Fixture* other : found_) {
    b2Body* ob = other->GetBody();
    if (joined_apart(body, ob)) continue;
    const b2Sweep still = still_sweep(*ob);
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor() || !filter.ShouldCollide(f, other)) continue;
      for (int ci = 0; ci < other->GetShape()->GetChildCount(); ++ci)
        for (int cj = 0; cj < f->GetShape()->GetChildCount(); ++cj) {
          b2TOIInput in;
          in.proxyA.Set(other->GetShape(), ci);
          in.proxyB.Set(f->GetShape(), cj);
          in.sweepA = still;
          in.sweepB = move;
          in.tMax = first;
          b2TOIOutput out;
          b2TimeOfImpact(&out, &in);
          if (out.state == b2TOIOutput::e_touching && out.t > 0.0f) {
            first = std::min(first, out.t);
            continue;
          }
          // Touching at the very start: that contact is in this step's solver already, but
          // it holds only the points that touched then. A body it turns, like a blade hit at
          // one end, can still swing or slide deep into the shape, so it is stopped before
          // it gets near the shape's middle.
          const bool at_start = out.state == b2TOIOutput::e_overlapped ||
                                (out.state == b2TOIOutput::e_touching && out.t <= 0.0f);
          b2PolygonShape core_poly;
          b2CircleShape core_circle;
          const b2Shape* core = nullptr;
          if (!at_start ||
              !core_of(*other->GetShape(), sweep_distance(shape_thickness(*other->GetShape())),
                       core_poly, core_circle, core))
            continue;
          in.proxyA.Set(core, 0);
          b2TimeOfImpact(&out, &in);
          if (out.state == b2TOIOutput::e_touching && out.t > 0.0f) first = std::min(first, out.t);
        }
    }
  }
  if (first < 1.0f) {
    b2Transform at;
    move.GetTransform(&at, first);
    body.SetTransform(at.p, move.a0 + first * (move.a - move.a0));
  }
  return first;
}

}  // namespace engine
