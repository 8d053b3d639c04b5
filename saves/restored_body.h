#pragma once
// What a loaded living still needs once its segments have started (they find their balance
// and joints then): its clothes, its blood spots, its torn joints and its death. Removes itself
// after.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "saves/scene_file.h"

class restored_body : public engine::Component {
 public:
  saves::SavedLiving saved;
  std::vector<std::shared_ptr<const engine::Template>> clothes;  // one per saved.clothes

  void start() override;
};
