#pragma once
// Box and polygon colliders. A collider belongs to the nearest Rigidbody on its object or
// above it; with none, it is static.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

class b2Fixture;
class b2Body;

namespace engine {

class Rigidbody;

/// Describe-then-create settings of a collider.
struct ColliderDef {
  /// A trigger senses overlaps (on_trigger_enter/exit) and pushes nothing.
  bool trigger = false;
  /// Box2D friction, 0 (ice) and up; a touching pair uses the root of the product of theirs.
  float friction = 0.6f;
  /// Bounciness, 0 (none) to 1 (keeps all its speed).
  float restitution = 0.0f;
  /// Colliders sharing a negative group never touch each other (one ragdoll's segments);
  /// 0 for none. Physics::new_self_group() hands out fresh ones.
  int group = 0;
};

/// Shape of an object in the physics world; the shape is in the object's local space.
class Collider : public Component {
 public:
  Collider() = default;
  /// Collider with these settings; it joins the world when its object is enabled.
  explicit Collider(const ColliderDef& def) : def_(def) {}
  ~Collider() override;

  /// True for a trigger (see ColliderDef::trigger).
  [[nodiscard]] bool is_trigger() const { return def_.trigger; }
  /// Rebuilds the fixtures: a touching contact that changes kind (collision to trigger or
  /// back) ends and begins again as the new kind; one that keeps its kind sends nothing.
  void set_trigger(bool t);
  /// Box2D friction of the shape.
  [[nodiscard]] float friction() const { return def_.friction; }
  /// Applies at once to every part of the shape.
  void set_friction(float f);
  /// Bounciness, 0 to 1; applies at once.
  void set_restitution(float r);
  /// Collision group; see ColliderDef::group.
  [[nodiscard]] int group() const { return def_.group; }
  /// Sets the collision group (see ColliderDef::group), at once on a live collider.
  void set_group(int group);
  /// World-space bounding box (from the shape even when the collider is off).
  [[nodiscard]] Bounds bounds() const;
  /// The body this collider belongs to, or nullptr for a static collider.
  [[nodiscard]] Rigidbody* attached_rigidbody() const;
  /// Closest point of the shape to p in world space (p itself when inside).
  [[nodiscard]] Vec2 closest_point(Vec2 p) const;
  /// True when the world point lies inside the shape.
  [[nodiscard]] bool overlap_point(Vec2 p) const;

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  /// Outline in the collider object's local space (engine internals and drawing).
  [[nodiscard]] virtual std::vector<Vec2> local_outline() const = 0;
  /// Rebuilds the fixture (shape, scale or owner changed).
  void rebuild();
  /// First Box2D fixture (engine internals only); nullptr while the collider is not in the world.
  [[nodiscard]] b2Fixture* native() const { return fixture_; }

 protected:
  ColliderDef def_;

 private:
  friend class Physics;
  b2Fixture* fixture_ = nullptr;      // first fixture
  std::vector<b2Fixture*> fixtures_;  // all fixtures (a concave path makes several)
  Rigidbody* owner_ = nullptr;
  b2Body* static_body_ = nullptr;        // own static body when there is no rigid body
  std::uint32_t id_ = 0;                 // stable id for ignored pairs and draw-order ties
  int index_ = -1;                       // slot in the physics collider list
  float built_[6] = {1, 0, 0, 1, 0, 0};  // shape-to-body matrix the fixtures were built with
};

/// Box centred on its object plus offset, in local units.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  /// Box of this size (local units) centred at offset from the object.
  BoxCollider(Vec2 size, Vec2 offset = {}, const ColliderDef& def = {})
      : Collider(def), size_(size), offset_(offset) {}
  /// Size in local units, before the object's scale.
  [[nodiscard]] Vec2 size() const { return size_; }
  /// Centre relative to the object, in local units.
  [[nodiscard]] Vec2 offset() const { return offset_; }
  /// Rebuilds the shape at once.
  void set_size(Vec2 s);
  /// Rebuilds the shape at once.
  void set_offset(Vec2 o);
  [[nodiscard]] std::vector<Vec2> local_outline() const override;

 private:
  Vec2 size_{1.0f, 1.0f};
  Vec2 offset_;
};

/// Convex polygon (up to 8 points); a longer or concave path is split into convex parts.
class PolygonCollider : public Collider {
 public:
  PolygonCollider() = default;
  /// Polygon through these local points, in order.
  explicit PolygonCollider(std::vector<Vec2> path, const ColliderDef& def = {})
      : Collider(def), path_(std::move(path)) {}
  /// Points in the object's local space, in order.
  [[nodiscard]] const std::vector<Vec2>& path() const { return path_; }
  /// Rebuilds the shape at once.
  void set_path(std::vector<Vec2> p);
  [[nodiscard]] std::vector<Vec2> local_outline() const override { return path_; }

 private:
  std::vector<Vec2> path_;
};

/// Circle collider (balls, heads).
class CircleCollider : public Collider {
 public:
  CircleCollider() = default;
  /// Circle of this radius (local units) centred at offset from the object.
  explicit CircleCollider(float radius, Vec2 offset = {}, const ColliderDef& def = {})
      : Collider(def), radius_(radius), offset_(offset) {}
  /// Radius in local units, before the object's scale.
  [[nodiscard]] float radius() const { return radius_; }
  /// Centre relative to the object, in local units.
  [[nodiscard]] Vec2 offset() const { return offset_; }
  /// Rebuilds the shape at once.
  void set_radius(float r);
  [[nodiscard]] std::vector<Vec2> local_outline() const override;

 private:
  float radius_ = 0.5f;
  Vec2 offset_;
};

/// One point of a contact, in world space.
struct ContactPoint {
  /// Where the shapes touch.
  Vec2 point;
  Vec2 normal;  // unit, from the other collider towards this one
};

/// A contact as one side sees it: `collider`/`object` are the other side.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Object* object = nullptr;          // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other body, if any
  Collider* own_collider = nullptr;  // this side's collider
  /// Velocity of the other body minus this one at the moment contact began.
  Vec2 relative_velocity;
  /// The touching points; the first contact_count are set.
  std::array<ContactPoint, 2> contacts{};
  /// 0, 1 or 2.
  int contact_count = 0;
};

}  // namespace engine
