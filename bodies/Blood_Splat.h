#pragma once
// The blood decal left on a wall; picks one of its shapes when it starts. The decals of a
// scene hang under one parent whose Splat_Pool keeps their number bounded.
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"

class Blood_Splat : public engine::Component {
 public:
  engine::Ref<engine::SpriteMask> mask;  // editor
  std::vector<engine::Texture> splats;   // editor: candidate shapes

  void start() override;
  /// Gives the mask one of the shapes at random (a reused decal takes a new one).
  void pick();
};

/// Wall and floor decals of one scene: new ones until `max_splats`, then the oldest is moved
/// to the new place, so a scene that runs for hours keeps a fixed number.
class Splat_Pool : public engine::Component {
 public:
  int max_splats = 160;

  /// A decal of tpl at p turned by rot under this object.
  engine::Object* place(const engine::Template& tpl, engine::Vec2 p, float rot);
  /// Decals placed and still alive.
  [[nodiscard]] int count() const;
  /// Decals placed and still alive, oldest first.
  [[nodiscard]] std::vector<const engine::Object*> placed() const;
  /// Takes every decal away.
  void clear();
  /// The pool of the splat parent, added on first use.
  static Splat_Pool& of(engine::Object& parent);

 private:
  std::vector<engine::Ref<engine::Object>> placed_;  // ring, oldest at next_ once full
  std::size_t next_ = 0;
};
