// The level weapon's ray: whom it hurts, what shields, where it hits; the body's Attack.
#include <vector>

#include "bodies/item.h"
#include "combat_fixture.h"

using engine::Vec2;

namespace {

// A target that records the hits it takes and says whose it is.
class hit_recorder : public item {
 public:
  // Null means the target belongs to nobody.
  Body_Controller* owner = nullptr;
  std::vector<Vec2> hits;
  std::vector<float> forces;
  void Attack_Hit(float pushForce, Vec2 at) override {
    hits.push_back(at);
    forces.push_back(pushForce);
  }
  bool check_if_belong_to_controller(Body_Controller* that) override {
    // The null check keeps a question about no controller from matching a target without an owner.
    return that != nullptr && that == owner;
  }
};

}  // namespace

class HandWeapon : public CombatScene {
 public:
  Body_Controller* shooter = nullptr;

  void SetUp() override {
    CombatScene::SetUp();
    // A bare controller without joints or a weapon. It serves only as an identity to compare with
    // a target's owner.
    shooter = &h.create("shooter").add_component<Body_Controller>();
  }

  /// A level weapon lying free at (x, 2), its barrel along +x.
  hand_weapon& weapon_at(float x, int index = content::kPistol) {
    engine::Object& o = h.scene().spawn(*content::hand_weapon_template(index));
    o.set_position({x, 2.0f});
    o.set_rotation(0.0f);
    auto* w = o.get_component<hand_weapon>();
    // Names the shooter whose own segments must not be hurt.
    w->avoidBody = shooter;
    return *w;
  }
  hit_recorder& target_at(float x, const std::string& tag, float height = 1.0f) {
    // The target is 0.4 wide, so its near face lies 0.2 before x. It is centred at the weapon's
    // height of 2, and the default height covers 1.5 to 2.5.
    engine::Object& o = wall("target", {x, 2.0f}, {0.4f, height});
    o.tag = tag;
    return o.add_component<hit_recorder>();
  }
};

TEST_F(HandWeapon, HurtsOnlyTheOtherSide) {
  struct Case {
    bool enemy_weapon;
    const char* tag;
    bool hit;
  };
  // The same tag gives opposite results depending on whose weapon fires, and tags of neither side
  // are never hit.
  const Case cases[] = {{false, "enemy", true}, {false, "body", false}, {false, "wall", false},
                        {true, "body", true},   {true, "enemy", false}, {true, "Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enemy_weapon << " " << c.tag);
    hand_weapon& w = weapon_at(2.0f);
    // Calling this makes the weapon an enemy's, even with direction 1, which leaves the shot going
    // along +x.
    if (c.enemy_weapon) w.set_Fire_Direction(1);
    EXPECT_EQ(w.is_Enemy, c.enemy_weapon);
    hit_recorder& t = target_at(6.0f, c.tag);
    h.frame();
    w.Fire_Bullet();
    // Stops the test on a wrong count, since the checks below read the first hit.
    ASSERT_EQ(t.hits.size(), c.hit ? 1u : 0u);
    if (c.hit) {
      // Where the ray met the near face of the target.
      EXPECT_NEAR(t.hits[0].x, 5.8f, 1e-3f);
      EXPECT_NEAR(t.hits[0].y, w.fire_From->position().y, 1e-3f);
      EXPECT_FLOAT_EQ(t.forces[0], w.pushForce);
    }
    // A target left standing at 6 would take the next case's shot.
    engine::destroy(w.object());
    engine::destroy(t.object());
    h.frame();
  }
}

TEST_F(HandWeapon, WhatTheRayMeetsFirstShieldsWhatLiesBehind) {
  struct Case {
    const char* first_tag;
    bool first_is_shooters;
  };
  // A wall, a prop, a segment of the shooter itself.
  const Case cases[] = {{"wall", false}, {"Untagged", false}, {"enemy", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_tag);
    hand_weapon& w = weapon_at(2.0f);
    hit_recorder& first = target_at(4.0f, c.first_tag);
    if (c.first_is_shooters) first.owner = shooter;
    hit_recorder& behind = target_at(7.0f, "enemy");
    h.frame();
    w.Fire_Bullet();
    EXPECT_TRUE(first.hits.empty());
    EXPECT_TRUE(behind.hits.empty());
    for (engine::Object* o : {&w.object(), &first.object(), &behind.object()}) engine::destroy(*o);
    h.frame();
  }
}

TEST_F(HandWeapon, DirectionMinusOneFiresAgainstTheMuzzleAxis) {
  hand_weapon& w = weapon_at(10.0f);
  // This also makes it an enemy's weapon, which is why both targets are tagged "body". They stand
  // 4 away on either side, so only the direction decides which is hit.
  w.set_Fire_Direction(-1);
  hit_recorder& ahead = target_at(14.0f, "body");
  hit_recorder& back = target_at(6.0f, "body");
  h.frame();
  w.Fire_Bullet();
  EXPECT_TRUE(ahead.hits.empty());
  EXPECT_EQ(back.hits.size(), 1u);
}

// The scattering gun's pellets are looks: a shot hits once, however wide its fan.
TEST_F(HandWeapon, EveryGunHitsOncePerShot) {
  struct Case {
    int weapon;
    std::size_t hits;
  };
  const Case cases[] = {{content::kPistol, 1u}, {content::kRifle, 1u}, {content::kShotgun, 1u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    hand_weapon& w = weapon_at(2.0f, c.weapon);
    // A height of 3 gives the pellets of a wide fan a surface to meet, so extra hits would show up
    // in the count.
    hit_recorder& t = target_at(5.0f, "enemy", 3.0f);
    h.frame();
    w.Fire_Bullet();
    EXPECT_EQ(t.hits.size(), c.hits);
    engine::destroy(w.object());
    engine::destroy(t.object());
    h.frame();
  }
}

TEST_F(HandWeapon, AttackFiresTheHeldWeaponOnlyWithSoundAndFlash) {
  Body_Controller& body = player_at(4.0f);
  h.frame();
  h.audio().clear_played();
  body.Attack();  // no weapon: nothing happens
  EXPECT_TRUE(h.audio().played().empty());
  body.Change_Weopon(&pickup_at(20.0f, content::kRifle));
  // Drops any sound made by taking the weapon, so the count below covers the shot alone.
  h.audio().clear_played();
  body.Attack();
  ASSERT_EQ(h.audio().played().size(), 1u);
  EXPECT_EQ(h.audio().played()[0].clip, "shot_rifle");
  EXPECT_GE(h.audio().played()[0].volume, 0.4f);
  EXPECT_LE(h.audio().played()[0].volume, 0.6f);
  EXPECT_TRUE(body.weapon->fire_effect->is_playing());
}

TEST_F(HandWeapon, EachRayLeavesAStreakForAMomentFromTheMuzzleToWhereItEnded) {
  hand_weapon& w = weapon_at(2.0f, content::kShotgun);
  // Stops here on another count, because the tracers are indexed up to 2 below.
  ASSERT_EQ(w.tracers.size(), 3u);
  // Only 0.5 high, covering 1.75 to 2.25, so the main ray meets it while the pellets pass it by.
  target_at(12.0f, "enemy", 0.5f);
  h.frame();
  for (const auto& t : w.tracers) EXPECT_FALSE(t->enabled());
  w.Fire_Bullet();
  for (const auto& t : w.tracers) {
    EXPECT_TRUE(t->enabled());
    EXPECT_EQ(t->start, w.fire_From->position());
  }
  // The main ray stops at the target's face; the pellets fan out past it.
  EXPECT_NEAR(w.tracers[0]->end.x, 11.8f, 1e-3f);
  EXPECT_GT(w.tracers[1]->end.x, 30.0f);
  EXPECT_GT(w.tracers[2]->end.x, 30.0f);
  const float y = w.fire_From->position().y;
  // The product is negative only when the two pellets end on opposite sides of the muzzle's
  // height.
  EXPECT_LT((w.tracers[1]->end.y - y) * (w.tracers[2]->end.y - y), 0.0f);
  // The extra 0.05 s gets past the end of the streak's time despite frame steps.
  h.run_for(w.tracer_time + 0.05f);
  for (const auto& t : w.tracers) EXPECT_FALSE(t->enabled());
}
