#pragma once
// The blood decal left on a wall; picks one of its shapes when it starts.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

class Blood_Splat : public engine::Component {
 public:
  engine::Ref<engine::SpriteMask> mask;  // editor
  std::vector<engine::Texture> splats;   // editor: candidate shapes

  void start() override;
};
