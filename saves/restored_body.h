#pragma once
// What a loaded living still needs once its segments have started (they find their balance
// and joints then): its blood spots, its torn joints and its death. Removes itself after.
#include "engine/core/component.h"
#include "saves/scene_file.h"

class restored_body : public engine::Component {
 public:
  saves::SavedLiving saved;

  void start() override;
};
