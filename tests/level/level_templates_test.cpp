// The level ragdolls as their templates build them: tags, health bars, the enemy's weapon and
// detection area, and the weapons and pickups.
#include "bodies/health_bar_controller.h"
#include "combat_fixture.h"
#include "engine/physics/collider.h"
#include "level/coin_pickup.h"
#include "level/heart_pickup.h"

// Tag and health bar vary apart from each other. The plain human ragdoll takes its tag from an
// argument and gets no bar even as "enemy", while the level player and the armed enemy each bring
// one.
TEST_F(CombatScene, EachRagdollCarriesItsSidesTagAndALevelBodyAHiddenHealthBar) {
  struct Case {
    std::shared_ptr<const engine::Template> tpl;
    const char* tag;
    bool bar;
  };
  const Case cases[] = {
      {content::human_ragdoll_template(walls_data), "body", false},
      {content::level_player_template(walls_data), "body", true},
      {content::enemy_ragdoll_template(walls_data, content::kRifle), "enemy", true},
      {content::human_ragdoll_template(walls_data, {"enemy", false}), "enemy", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tpl->name);
    Body_Controller& body = stand(*c.tpl, 10.0f);
    h.frame();
    for (const auto& limb : body.Body_Joints) EXPECT_EQ(limb->object().tag, c.tag);
    EXPECT_EQ(body.chest_Joint->object().tag, c.tag);
    // An ASSERT, so that a missing bar ends the test before the branch below reads through its
    // pointer.
    ASSERT_EQ(body.healthBar.get() != nullptr, c.bar);
    if (c.bar) {
      // The bar starts hidden at full health and the first hit brings it up. A body without a bar
      // is told apart by a health of 0.
      EXPECT_FALSE(body.healthBar->object().active_self());
      EXPECT_EQ(body.health, body.StartHealth);
      body.apply_hit(false);
      EXPECT_TRUE(body.healthBar->object().active_self());
    } else {
      EXPECT_EQ(body.health, 0);
    }
    // The next case stands its body at the same 10.0f, so this one is deleted and a frame run
    // before the loop goes on.
    body.Delete_Body();
    h.frame();
  }
}

TEST_F(CombatScene, AnEnemyFacesMinusXHoldsItsWeaponAndNoticesTheDetectionArea) {
  enemy_behaviour& e = enemy_at(10.0f, content::kShotgun);
  h.frame();
  Body_Controller& body = *e.body;
  // Facing is a mirrored root: the x scale goes negative and scale_factor must agree with it as
  // -1.
  EXPECT_LT(body.object().local_scale().x, 0.0f);
  EXPECT_EQ(body.scale_factor, -1);
  EXPECT_FALSE(body.is_weapon_forward);
  ASSERT_NE(body.weapon.get(), nullptr);
  EXPECT_EQ(body.weapon->object().name, "hand_shotgun");
  // The weapon hangs from segment 4 and names its holder as avoidBody; a weapon built apart from
  // the body would fail one of the two.
  EXPECT_EQ(body.weapon->object().parent(), &body.Body_Joints[4]->object());
  EXPECT_EQ(body.weapon->avoidBody.get(), &body);
  EXPECT_EQ(body.chest_Joint->enemyBehaviour.get(), &e);
  engine::Object* area = body.chest_Joint->object().find_child("detect_area");
  ASSERT_NE(area, nullptr);
  auto* trigger = area->get_component<engine::BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->is_trigger());
  // Far outside the area the player goes unnoticed.
  player_at(30.0f);
  h.run_for(1.0f);
  EXPECT_FALSE(e.attacking_player);
}

TEST_F(CombatScene, LevelWeaponsAndPickupsAreComplete) {
  for (int i = 0; i < content::kHandWeaponCount; ++i) {
    SCOPED_TRACE(i);
    // Pickups go 3 units apart so that they do not share a place: index 0 at 30, index 1 at 27,
    // index 2 at 24.
    weopon_pickup& p = pickup_at(30.0f - 3.0f * static_cast<float>(i), i);
    ASSERT_NE(p.weapon.get(), nullptr);
    const hand_weapon& w = *p.weapon;
    EXPECT_FALSE(w.object().active_self());
    EXPECT_NE(w.fire_From.get(), nullptr);
    EXPECT_NE(w.fire_effect.get(), nullptr);
    EXPECT_FALSE(w.gunShot_sound.empty());
    EXPECT_TRUE(static_cast<bool>(w.Weopn_Sprite));
    EXPECT_GT(w.pushForce, 0.0f);
    // The picture on the stand must be the carried weapon's own sprite, so a pickup cannot show
    // one weapon and hold another.
    EXPECT_EQ(p.Weopon_sprite->texture, w.Weopn_Sprite);
    EXPECT_TRUE(p.lightEffect->active_self());
    EXPECT_FALSE(p.change_Weapon_Sound.empty());
  }
  // Valid indexes run from 0 to kHandWeaponCount - 1. One step past either end gives a null
  // template, not the nearest weapon.
  EXPECT_EQ(content::hand_weapon_template(content::kHandWeaponCount), nullptr);
  EXPECT_EQ(content::hand_weapon_template(-1), nullptr);
  engine::Object& coin = h.scene().spawn(*content::coin_pickup_template(4));
  EXPECT_EQ(coin.get_component<coin_pickup>()->amount, 4);
  engine::Object& heart = h.scene().spawn(*content::heart_pickup_template(2));
  EXPECT_EQ(heart.get_component<heart_pickup>()->Health_heal, 2);
  EXPECT_FALSE(heart.get_component<heart_pickup>()->heal_Sound.empty());
}
