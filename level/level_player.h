#pragma once
// How the level-mode classes (enemies, pickups, the swap button) find the player's body.
// The level controller derives from level_player_source and answers with its player ragdoll
// (its `Level_Living`); a body replaced by a revive is then followed at once.
#include "engine/core/component.h"

class Body_Controller;

class level_player_source : public engine::Component {
 public:
  /// The player's ragdoll of the level, or nullptr.
  [[nodiscard]] virtual Body_Controller* player_body() const = 0;
};

/// The player's body of the loaded level (through the level controller's instance), or
/// nullptr when the scene has no level controller or no player.
Body_Controller* level_player();
