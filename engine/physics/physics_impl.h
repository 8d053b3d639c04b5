#pragma once
// Engine internals of the physics service on Box2D. Only engine sources include this.
#ifndef RAGYARD_INTERNALS_physics
#error "physics_impl.h is private to engine/physics: include the service's public header"
#endif
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/fast_sweep.h"
#include "engine/physics/guard.h"
#include "engine/physics/physics.h"

namespace engine {

struct Physics::Impl : b2ContactListener, b2ContactFilter, b2DestructionListener {
  Impl();
  ~Impl() override;

  b2World world{b2Vec2(0.0f, -9.81f)};
  b2Body* ground = nullptr;  // fixed end of joints without a connected body

  // The step walks these every time: what it reads is kept here, densely, so it does not
  // have to visit each component first. `synced` is the object's sync_stamp() at the last sync.
  struct BodySlot {
    Rigidbody* rb;
    b2Body* body;
    Object* object;
    unsigned synced;
    bool body_above;        // a physics write-back above may move it
    b2Vec2 c0{0.0f, 0.0f};  // centre of mass and angle before this step, for the sweep
    float a0 = 0.0f;
  };
  struct ColliderSlot {
    Collider* collider;
    const Object* object;
    unsigned synced;
    bool body_above;
  };
  /// sync_stamp() of objects read one after another while nothing above them is written:
  /// the sum over the parents is kept for as long as the parent stays the same.
  class StampCache {
   public:
    unsigned stamp(const Object& o) {
      if (!valid_ || o.parent_ != parent_) {
        parent_ = o.parent_;
        above_ = Object::stamp_above(parent_);
        valid_ = true;
      }
      return o.transform_version_ + above_;
    }
    void reset() { valid_ = false; }

   private:
    const Object* parent_ = nullptr;
    unsigned above_ = 0;
    bool valid_ = false;
  };
  std::vector<BodySlot> bodies;  // bodies in the world, parents before children
  bool order_dirty = false;
  // Object::transform_writes() when sync_in last made every stamp current.
  unsigned synced_writes = 0;
  /// True when an object above o carries a Rigidbody (enabled or not).
  static bool has_body_above(const Object& o);
  std::vector<ColliderSlot> colliders;  // colliders with fixtures
  // Joints with a native joint, with what the break check reads each step.
  struct JointSlot {
    Joint* joint;
    b2Joint* native;
    float force_sq;  // squared break force; infinite: never, negative: at once
    float torque;    // break torque; infinite: never
    bool breakable;
  };
  std::vector<JointSlot> joints;
  static JointSlot joint_slot(Joint& j);
  /// Takes the joint's break thresholds again (changed on a live joint).
  void refresh_break_limits(Joint& j);
  std::vector<Ref<Joint>> pending_joints;
  std::vector<Rigidbody*> moves;  // bodies with a move for the next step
  // Bodies turned towards a target angle every step (a ragdoll's balance).
  struct HoldSlot {
    Rigidbody* rb;
    b2Body* body;
    float target;  // degrees
    float rate;    // fraction of the remaining turn closed per second
    float w;       // angular velocity of this step's turn, taken back after the step
    bool locked;   // rotation frozen
    bool active;   // turned this step
  };
  std::vector<HoldSlot> holds;
  void add_hold(Rigidbody& rb);
  void drop_hold(Rigidbody& rb);
  void run_holds(float dt);
  void settle_holds();
  std::vector<Rigidbody*> constrained;  // bodies with frozen position axes

  std::unordered_set<std::uint64_t> ignored;  // collider id pairs; looked up, never iterated

  struct ContactEvent {
    bool begin = true;
    bool trigger = false;
    Ref<Collider> a, b;
    Vec2 relative;  // velocity of b minus a at the contact
    Vec2 normal;    // from a towards b
    std::array<Vec2, 2> points{};
    int count = 0;
  };
  std::vector<ContactEvent> events, dispatching;
  struct Touching {
    int count = 0;
    bool trigger = false;
  };
  std::unordered_map<std::uint64_t, Touching> touching;  // looked up, never iterated
  // Contacts ended by an internal rebuild (fixtures remade, body type switched): held until a
  // step shows whether they go on, so a contact that persists sends no exit and enter.
  struct Suspended {
    Ref<Collider> a, b;
    bool trigger = false;
    int renewable_steps = 0;  // steps in which Box2D could have renewed it
  };
  std::unordered_map<std::uint64_t, Suspended> suspended;
  int rebuilding = 0;
  /// Marks the contacts that end inside it as ended by a rebuild.
  class RebuildScope {
   public:
    explicit RebuildScope(Impl& w) : w_(w) { ++w_.rebuilding; }
    ~RebuildScope() { --w_.rebuilding; }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

   private:
    Impl& w_;
  };
  /// Sends the exits of suspended contacts that a step could have renewed and did not.
  void settle_suspended();
  // Joints to remake after the sync because a body they hold turned mirrored or back.
  std::vector<Ref<Joint>> remirror;
  void queue_remirror(Rigidbody& rb);
  void remake_mirrored();
  std::vector<Ref<Joint>> broken;
  PhysicsProfile profile;
  RunawayGuard guard;
  FastSweep sweep;
  int swept = 0;  // bodies the last step swept
  float last_dt = 0.02f;
  std::uint32_t next_collider_id = 1;
  int next_group = -1;  // next negative collision group handed out
  bool stepping = false;

  static std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
  }
  static Collider* collider_of(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
  }
  static std::uint32_t id(const Collider& c) { return c.id_; }
  /// Removes item from a dense list that stores each entry's slot in `index_`.
  template <class T>
  static void swap_remove(std::vector<T*>& list, T* item) {
    int& index = item->index_;
    if (index >= 0 && static_cast<std::size_t>(index) < list.size() &&
        list[static_cast<std::size_t>(index)] == item) {
      std::size_t i = static_cast<std::size_t>(index);
      list[i] = list.back();
      list[i]->index_ = static_cast<int>(i);
      list.pop_back();
    }
    index = -1;
  }
  /// The same for a list of slots whose `member` points at the item.
  template <class Slot, class T>
  static void swap_remove_slot(std::vector<Slot>& list, T* item, T* Slot::*member) {
    int& index = item->index_;
    if (index >= 0 && static_cast<std::size_t>(index) < list.size() &&
        list[static_cast<std::size_t>(index)].*member == item) {
      std::size_t i = static_cast<std::size_t>(index);
      list[i] = list.back();
      (list[i].*member)->index_ = static_cast<int>(i);
      list.pop_back();
    }
    index = -1;
  }
  /// The slot of a listed item, or nullptr.
  template <class Slot, class T>
  static Slot* slot_of(std::vector<Slot>& list, const T* item, T* Slot::*member) {
    int index = item->index_;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    Slot& s = list[static_cast<std::size_t>(index)];
    return s.*member == item ? &s : nullptr;
  }

  // b2ContactListener / b2ContactFilter / b2DestructionListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  // Bodies.
  void create_body(Rigidbody& rb);
  void destroy_body(Rigidbody& rb);
  void update_mass(Rigidbody& rb);
  void apply_constraints(Rigidbody& rb);
  b2BodyType native_type(const Rigidbody& rb) const;
  void drop_from_lists(Rigidbody& rb);
  void adopt(Rigidbody& rb);

  // Colliders.
  void attach_collider(Collider& c);
  void detach_collider(Collider& c);
  void build_fixtures(Collider& c);
  void destroy_fixtures(Collider& c);
  /// Remakes the fixtures in place (shape, scale or kind changed); contacts carry on.
  void rebuild_fixtures(Collider& c);
  /// Shape-to-body matrix of the collider now.
  void relative_matrix(const Collider& c, float out[6]) const;
  Rigidbody* nearest_body(const Collider& c, bool& waiting) const;
  std::uint32_t id_of(Collider& c);

  // Joints.
  void request_joint(Joint& j);
  /// Queues the joint for creation at the next flush.
  void defer_joint(Joint& j);
  bool create_joint(Joint& j, bool& dead);
  void destroy_joint(Joint& j);
  void flush_pending_joints();

  /// An object moved to another parent: colliders under it may belong to another body now.
  void on_reparent(Object& o);

  void step(float dt);
  void sync_in();
  void sync_out();
  void dispatch();
};

inline b2Vec2 to_b2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 from_b2(b2Vec2 v) {
  return {v.x, v.y};
}
/// The physics internals of the runtime the component belongs to, or nullptr.
Physics::Impl* world_of(const Component& c);

}  // namespace engine
