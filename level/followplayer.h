#pragma once
// The level camera: each physics step it covers a fraction of the way to its aim point beside
// the followed object.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class followplayer : public engine::Component {
 public:
  engine::Ref<engine::Object> followTransform;  // scene, and set by a revive
  float smoothSpeed = 0.5f;                     // scene
  engine::Vec2 smoothPos;
  // Where the camera aims, from the followed object: `offset`, then `lead` of the view's
  // half-width ahead along `facing`, so more of the way ahead shows than of the way back.
  engine::Vec2 offset;  // scene
  float lead = 0.0f;    // scene: 1/3 puts the followed object a third in from the back edge
  int facing = 1;       // set by the level as the player turns
  // scene: how far the aim may rise above the camera before the camera rises after it, so a
  // jump lifts the view only by what it goes higher than this; 0 follows every rise.
  float rise_window = 0.0f;

  /// Follows along x only, aiming as if the followed object stood at height `y`: a body
  /// falling into a pit leaves the view over the level.
  void hold_height(float y);
  /// Follows the object's height again.
  void release_height() { holding_ = false; }
  [[nodiscard]] bool holding_height() const { return holding_; }

  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "followplayer"; }

 private:
  bool holding_ = false;
  float held_y_ = 0.0f;
};
