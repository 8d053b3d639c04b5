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

struct ColliderDef {
  bool trigger = false;
  float friction = 0.6f;
  float restitution = 0.0f;
  /// Colliders sharing a negative group never touch each other (one ragdoll's segments);
  /// 0 for none. Physics::new_self_group() hands out fresh ones.
  int group = 0;
};

class Collider : public Component {
 public:
  Collider() = default;
  explicit Collider(const ColliderDef& def) : def_(def) {}
  ~Collider() override;

  [[nodiscard]] bool is_trigger() const { return def_.trigger; }
  /// Rebuilds the fixtures: a touching contact that changes kind (collision to trigger or
  /// back) ends and begins again as the new kind; one that keeps its kind sends nothing.
  void set_trigger(bool t);
  [[nodiscard]] float friction() const { return def_.friction; }
  void set_friction(float f);
  void set_restitution(float r);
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

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(Vec2 size, Vec2 offset = {}, const ColliderDef& def = {})
      : Collider(def), size_(size), offset_(offset) {}
  [[nodiscard]] Vec2 size() const { return size_; }
  [[nodiscard]] Vec2 offset() const { return offset_; }
  void set_size(Vec2 s);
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
  explicit PolygonCollider(std::vector<Vec2> path, const ColliderDef& def = {})
      : Collider(def), path_(std::move(path)) {}
  [[nodiscard]] const std::vector<Vec2>& path() const { return path_; }
  void set_path(std::vector<Vec2> p);
  [[nodiscard]] std::vector<Vec2> local_outline() const override { return path_; }

 private:
  std::vector<Vec2> path_;
};

/// Circle collider (balls, heads).
class CircleCollider : public Collider {
 public:
  CircleCollider() = default;
  explicit CircleCollider(float radius, Vec2 offset = {}, const ColliderDef& def = {})
      : Collider(def), radius_(radius), offset_(offset) {}
  [[nodiscard]] float radius() const { return radius_; }
  [[nodiscard]] Vec2 offset() const { return offset_; }
  void set_radius(float r);
  [[nodiscard]] std::vector<Vec2> local_outline() const override;

 private:
  float radius_ = 0.5f;
  Vec2 offset_;
};

struct ContactPoint {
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
  std::array<ContactPoint, 2> contacts{};
  int contact_count = 0;
};

}  // namespace engine
