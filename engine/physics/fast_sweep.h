#pragma once
// Continuous collision for fast bodies only. Box2D's own pass walks every contact of the
// world once per time-of-impact event, so a pile of ragdolls pays for it in every step even
// when nothing in it moves fast. In a crowded world, a body that moved far enough in one step to
// cross the thinnest static shape is swept along its path against the static and kinematic shapes
// it could meet, and put back where it first touches one; the next step's contact stops it.
// Engine sources only.
#include <box2d/box2d.h>

#include <limits>
#include <vector>

namespace engine {

/// Narrowest width of a shape, its skin included; 0 for a shape that is not usable.
[[nodiscard]] float shape_thickness(const b2Shape& shape);

/// How far a body may move in one step before it is swept: a share of the thinnest static
/// shape, so that a body moving less can never reach past a static shape's middle, where
/// the discrete contact would push it out on the far side.
[[nodiscard]] inline float sweep_distance(float thinnest_static) {
  return 0.4f * thinnest_static;
}

/// Sweeps of one world. `Physics::Impl` keeps one and calls it around each step.
class FastSweep {
 public:
  /// Contacts above which a step sweeps fast bodies instead of running Box2D's pass. Below
  /// it that pass costs little, and it is what the game's walking and jumping were tuned on.
  int contact_budget = kDefaultContactBudget;
  static constexpr int kDefaultContactBudget = 2000;
  /// A static shape was made, changed or removed: the thinnest is found again when needed.
  void statics_changed() { dirty_ = true; }
  /// Thinnest non-sensor fixture on a static body of the world; infinity with none.
  float thinnest_static(b2World& world);
  /// Puts `body` back to the first touch of a static or kinematic shape along its move from
  /// (c0, a0), its centre of mass and angle before the step, to where it is now. A shape it
  /// touched already at the start is left to the contact that holds it. Returns the share of
  /// the move it kept (1 when it met nothing).
  float sweep(b2World& world, b2ContactFilter& filter, b2Body& body, b2Vec2 c0, float a0);
  /// The same pass over every dynamic body of a list, for those that moved further than
  /// sweep_distance(); `Slot` has members `body`, `c0` and `a0`.
  template <class Slot>
  int sweep_moved(b2World& world, b2ContactFilter& filter, std::vector<Slot>& slots) {
    float limit = sweep_distance(thinnest_static(world));
    if (!(limit < std::numeric_limits<float>::infinity())) return 0;
    int swept = 0;
    for (Slot& s : slots)
      if (moved_past(*s.body, s.c0, s.a0, limit)) {
        sweep(world, filter, *s.body, s.c0, s.a0);
        ++swept;
      }
    return swept;
  }

 private:
  static bool moved_past(const b2Body& body, b2Vec2 c0, float a0, float limit);
  bool dirty_ = true;
  float thinnest_ = std::numeric_limits<float>::infinity();
  std::vector<b2Fixture*> found_;  // reused, so a sweep allocates nothing once grown
};

}  // namespace engine
