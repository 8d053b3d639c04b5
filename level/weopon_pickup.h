#pragma once
// A weapon standing in a level: the player's first touch trades for it at once; later
// touches offer the side menu's swap button, which trades back and forth.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"

class hand_weapon;

class weopon_pickup : public engine::Component {
 public:
  engine::Ref<engine::Sprite> Weopon_sprite;  // scene: the picture shown on the pickup
  engine::Ref<engine::Object> lightEffect;    // scene: glow until first taken
  engine::AudioClip change_Weapon_Sound;      // scene
  engine::Ref<hand_weapon> weapon;            // scene: held inactive under this pickup
  bool swiped_weopons = false;

  /// The swap button: trades the player's weapon for this one.
  void Swipe_Weapon();

  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
  /// Drops the button when the touching parts went away without leaving (a body removed).
  void fixed_update() override;
  void dump_fields(engine::DumpFields& out) const override;

 private:
  void trade();
  void hide_button_if_untouched();
  // Player colliders inside the area: the swap button stays while any of them is.
  std::vector<engine::Ref<engine::Collider>> touching_;
};
