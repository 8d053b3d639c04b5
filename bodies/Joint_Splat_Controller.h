#pragma once
// Blood on one body segment: one splat per hit, the hidden one nearest the hit, until drenched.
// Splats given as spots are made only when a hit first shows them.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

class Joint_Splat_Controller : public engine::Component {
 public:
  /// A hidden splat not made yet: where it sits under the controller's object and its look.
  struct Splat_Spot {
    engine::Vec2 position;
    engine::Vec2 size{0.1f, 0.1f};
    engine::Texture texture;
    int order = 0;
    bool made = false;  // shown already
  };
  std::vector<engine::Ref<engine::Object>> splats;  // editor, all hidden at first
  std::vector<Splat_Spot> spots;                    // editor: splats made on first use
  bool inited = false;
  bool is_Full_Blood = false;
  int active_count = 0;

  /// Switches the controller's own object on once.
  void init();
  /// Shows the hidden splat nearest to the point; true once the segment is drenched.
  bool Apply_Splat(engine::Vec2 collision_Point);
  /// Shows every splat at once.
  void fully_Blood();
  /// Splats this segment can show, made or not.
  [[nodiscard]] int splat_total() const;

  void start() override;

 private:
  /// Makes the spot's splat, shown, under the controller's object.
  engine::Object* make(Splat_Spot& spot, std::size_t index);
};
