#pragma once
// A keyboard walking rig for a two-legged figure: the horizontal axis steps its legs with
// forces, one leg after the other, and Space makes it hop.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

class Movement : public engine::Component {
 public:
  engine::Ref<engine::Object> leftLeg;   // scene
  engine::Ref<engine::Object> rightLeg;  // scene
  engine::Ref<engine::Rigidbody> leftLegRB;
  engine::Ref<engine::Rigidbody> rightLegRB;
  engine::Ref<engine::Animator> anim;
  float speed = 2.0f;       // scene
  float jumpHeight = 2.0f;  // scene
  float legWait = 0.5f;     // scene

  void on_enable() override;
  void update() override;
  void dump_fields(engine::DumpFields& out) const override;
  [[nodiscard]] std::string type_name() const override { return "Movement"; }
  /// Steps started and not yet finished.
  [[nodiscard]] std::size_t pending_steps() const { return steps_.size(); }

 private:
  struct Step {
    float due;   // game time at which the second leg is pushed
    float sign;  // +1 right step, -1 left step
  };
  void start_step(float sign);
  std::vector<Step> steps_;
  bool enabled_once_ = false;
};
