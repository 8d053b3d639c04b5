#pragma once
// The coins of a play scene: the coin counter, the coin-reward page, the coin shop with a card
// per lockable living, the coin flight pool, and the first-run guide.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"

class SideMenu_Controller;

namespace content {

/// A living the shop sells: its name on the card, its side-bar picture and its price.
struct ShopLiving {
  const char* name;
  const char* picture;
  int price;
};

/// The lockable livings in shop order (index = stored unlock key).
const std::vector<ShopLiving>& shop_livings();

/// Adds the coin counter, reward page, shop, coin flight and first-run guide to a play scene's
/// canvas and hands the side menu its counter, reward page, shop and game controller; one-shot
/// sounds play on `music`.
void add_coins_and_shop(engine::Scene& scene, engine::Object& canvas, engine::AudioSource* music,
                        SideMenu_Controller& menu);

}  // namespace content
