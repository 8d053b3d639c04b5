// Pickups: the weapon trade at the first touch and through the swap button, coins and hearts
// given once.
#include "combat_fixture.h"
#include "engine/render/sprite.h"
#include "level/coin_pickup.h"
#include "level/heart_pickup.h"
#include "progress/game_controller.h"
#include "progress/game_counter.h"

using engine::Vec2;

namespace {

const std::string& held_name(Body_Controller& b) {
  static const std::string none;
  return b.weapon ? b.weapon->object().name : none;
}

}  // namespace

class Pickups : public CombatScene {
 public:
  Body_Controller* player = nullptr;

  void SetUp() override {
    CombatScene::SetUp();
    player = &player_at(6.0f);
    h.run_for(0.5f);
  }
  /// Puts a pickup's area on the player or takes it away, and lets the triggers report.
  void move(engine::Object& pickup, float x) {
    pickup.set_position({x, kFloor});
    h.frame(3);
  }
  [[nodiscard]] int swaps() { return played("weapon_swap"); }
};

TEST_F(Pickups, EmptyHandsTakeTheWeaponAndHideThePickupAndTheButton) {
  weopon_pickup& p = pickup_at(20.0f, content::kPistol);
  move(p.object(), 6.0f);
  EXPECT_EQ(held_name(*player), "hand_pistol");
  EXPECT_TRUE(player->weapon->object().active_self());
  EXPECT_EQ(player->weapon->object().parent(), &player->Body_Joints[4]->object());
  EXPECT_EQ(player->weapon->avoidBody.get(), player);
  EXPECT_FALSE(p.object().active_self());
  EXPECT_FALSE(swap_button->active_self());
  EXPECT_EQ(menu->selected_weapon.get(), nullptr);
  EXPECT_TRUE(p.swiped_weopons);
  EXPECT_EQ(swaps(), 1);
}

TEST_F(Pickups, FirstTouchTradesLaterTouchesOnlyOfferTheButtonWhichTradesBackAndForth) {
  weopon_pickup& first = pickup_at(20.0f, content::kPistol);
  move(first.object(), 6.0f);
  ASSERT_EQ(held_name(*player), "hand_pistol");
  engine::Texture pistol_picture = player->weapon->Weopn_Sprite;

  weopon_pickup& p = pickup_at(20.0f, content::kRifle);
  move(p.object(), 6.0f);
  // Traded at once: the pickup stays, now offering the pistol, and the glow is gone.
  EXPECT_EQ(held_name(*player), "hand_rifle");
  ASSERT_NE(p.weapon.get(), nullptr);
  EXPECT_EQ(p.weapon->object().name, "hand_pistol");
  EXPECT_FALSE(p.weapon->object().active_self());
  EXPECT_EQ(p.weapon->object().parent(), &p.object());
  EXPECT_EQ(p.Weopon_sprite->texture, pistol_picture);
  EXPECT_TRUE(p.object().active_self());
  EXPECT_FALSE(p.lightEffect->active_self());
  EXPECT_TRUE(swap_button->active_self());
  EXPECT_EQ(menu->selected_weapon.get(), &p);

  move(p.object(), 20.0f);
  EXPECT_FALSE(swap_button->active_self());
  EXPECT_EQ(menu->selected_weapon.get(), nullptr);
  menu->Swipe_Weopon();  // nothing selected: nothing happens
  EXPECT_EQ(held_name(*player), "hand_rifle");

  const int before = swaps();
  move(p.object(), 6.0f);
  EXPECT_EQ(held_name(*player), "hand_rifle");  // no second automatic trade
  EXPECT_EQ(swaps(), before);
  EXPECT_TRUE(swap_button->active_self());
  EXPECT_EQ(menu->selected_weapon.get(), &p);

  menu->Swipe_Weopon();
  EXPECT_EQ(held_name(*player), "hand_pistol");
  EXPECT_EQ(p.weapon->object().name, "hand_rifle");
  EXPECT_EQ(p.Weopon_sprite->texture, p.weapon->Weopn_Sprite);
  EXPECT_EQ(swaps(), before + 1);
  menu->Swipe_Weopon();
  EXPECT_EQ(held_name(*player), "hand_rifle");
}

TEST_F(Pickups, ATradedWeaponIsDrawnUprightForTheWayTheBodyFaces) {
  // Facing back: the held weapon is drawn flipped, and the one traded in is too.
  weopon_pickup& first = pickup_at(20.0f, content::kPistol);
  move(first.object(), 6.0f);
  player->Change_hand_Rot(-90.0f);
  ASSERT_LT(player->weapon->object().local_scale().y, 0.0f);
  weopon_pickup& p = pickup_at(20.0f, content::kRifle);
  move(p.object(), 6.0f);
  ASSERT_EQ(held_name(*player), "hand_rifle");
  EXPECT_LT(player->weapon->object().local_scale().y, 0.0f);
  // Facing forward again, the pistol comes back upright.
  player->Change_hand_Rot(90.0f);
  EXPECT_GT(player->weapon->object().local_scale().y, 0.0f);
  menu->Swipe_Weopon();
  ASSERT_EQ(held_name(*player), "hand_pistol");
  EXPECT_GT(player->weapon->object().local_scale().y, 0.0f);
}

TEST_F(Pickups, ACoinGivesItsAmountOnceAndIsHiddenAtOnce) {
  auto& counter = h.create("game_counter").add_component<game_counter>();
  auto& gc = h.create("game_controller").add_component<game_controller>();
  menu->controller = &gc;
  h.frame();
  const int start = counter.Coins();
  engine::Object& coin = h.scene().spawn(*content::coin_pickup_template(3), {20.0f, kFloor}, 0.0f);
  move(coin, 6.0f);
  EXPECT_EQ(counter.Coins(), start + 3);
  EXPECT_FALSE(coin.active_self());
  move(coin, 20.0f);
  coin.set_active(true);  // even shown again, it gives nothing more
  move(coin, 6.0f);
  EXPECT_EQ(counter.Coins(), start + 3);
}

TEST_F(Pickups, AHeartHealsOnceUpToTheStartingHealth) {
  struct Case {
    int hits;
    int heal;
    int health;
  };
  const Case cases[] = {{4, 3, 9}, {2, 3, 10}, {0, 3, 10}, {6, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hits << " hits, heal " << c.heal);
    player->health = player->StartHealth;
    for (int i = 0; i < c.hits; ++i) player->apply_hit(false);
    h.audio().clear_played();
    engine::Object& heart =
        h.scene().spawn(*content::heart_pickup_template(c.heal), {20.0f, kFloor}, 0.0f);
    move(heart, 6.0f);
    EXPECT_EQ(player->health, c.health);
    EXPECT_FALSE(heart.active_self());
    EXPECT_EQ(played("heal"), 1);
    EXPECT_TRUE(player->healthBar->object().active_self());
    engine::destroy(heart);
    h.frame();
  }
}

TEST_F(Pickups, TheButtonStaysWhileAnyPartOfThePlayerStillTouchesThePickup) {
  weopon_pickup& first = pickup_at(20.0f, content::kPistol);
  move(first.object(), 6.0f);
  weopon_pickup& p = pickup_at(20.0f, content::kRifle);
  move(p.object(), 6.0f);
  ASSERT_TRUE(swap_button->active_self());
  // Every part but the lower torso steps off: the button stays until that one leaves too.
  auto collider_of = [](engine::Object& o) { return o.get_component<engine::Collider>(); };
  for (std::size_t i = 0; i < player->Body_Joints.size(); ++i)
    if (i != 2) p.on_trigger_exit(*collider_of(player->Body_Joints[i]->object()));
  p.on_trigger_exit(*collider_of(player->chest_Joint->object()));
  EXPECT_TRUE(swap_button->active_self());
  EXPECT_EQ(menu->selected_weapon.get(), &p);
  p.on_trigger_exit(*collider_of(player->Body_Joints[2]->object()));
  EXPECT_FALSE(swap_button->active_self());
  EXPECT_EQ(menu->selected_weapon.get(), nullptr);
}

TEST_F(Pickups, TheButtonGoesWhenThePlayersBodyIsTakenAwayInsideThePickup) {
  // A revive removes the old body where it lies: its parts never report leaving the area.
  weopon_pickup& first = pickup_at(20.0f, content::kPistol);
  move(first.object(), 6.0f);
  weopon_pickup& p = pickup_at(20.0f, content::kRifle);
  move(p.object(), 6.0f);
  ASSERT_TRUE(swap_button->active_self());
  engine::destroy(player->object());
  h.frame(2);
  EXPECT_FALSE(swap_button->active_self());
  EXPECT_EQ(menu->selected_weapon.get(), nullptr);

  // A new body walking in is offered the button again.
  player = &player_at(6.0f);
  h.frame(3);
  EXPECT_TRUE(swap_button->active_self());
  EXPECT_EQ(menu->selected_weapon.get(), &p);
}
