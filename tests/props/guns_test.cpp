// Guns: the ray, what it hits, mirroring, and the single-shot and automatic modes.
#include "weapons_fixture.h"

using engine::Vec2;

// Fixture with one human standing near x = 8 and guns placed level with its chest, so an unrotated
// gun to its left has the body in its line of fire. Results are read from the clips played, the
// log and whether the body died.
class Guns : public WeaponsScene {
 public:
  Body_Controller* body = nullptr;
  void SetUp() override {
    // The base scene must exist before a human can be placed in it.
    WeaponsScene::SetUp();
    body = &place(8.0f);
    h.run_for(0.2f);
  }
  /// A gun held still in the air at the height of the body's chest, `dx` to its side.
  gun_controller& aimed(int kind, float dx, float sx = 1.0f) {
    const Vec2 chest_at = chest(*body).object().position();
    gun_controller& g = gun(kind, chest_at + Vec2{dx, 0.0f});
    g.object().set_local_scale({sx, 1.0f});
    // A kinematic body doesn't fall, so the gun keeps the chest's height however long a test runs.
    g.rb->set_kinematic(true);
    h.frame();
    // Cleared last, so sounds made while setting up don't enter the counts.
    h.audio().clear_played();
    return g;
  }
  int shots() { return played("shot_pistol") + played("shot_rifle") + played("shot_shotgun"); }
};

TEST_F(Guns, SingleShotHitsTheFirstSegmentOnce) {
  gun_controller& g = aimed(0, -3.0f);
  g.item_Activate();
  EXPECT_EQ(shots(), 1);
  EXPECT_EQ(played("bullet_hit"), 1);
  EXPECT_FALSE(g.is_Activated);
  EXPECT_TRUE(h.logged("body"));
  EXPECT_TRUE(g.fire_effect->is_playing());
  // Two seconds without another shot show that a single-shot gun doesn't go on firing after one
  // activation.
  h.run_for(2.0f);
  EXPECT_EQ(shots(), 1);
}

TEST_F(Guns, WallOrPropInFrontStopsTheShot) {
  gun_controller& g = aimed(1, -4.0f);
  // The block stands 1.6 in front of the gun and the body 4, so the ray meets the block first.
  engine::Object& block = wall("ground", g.object().position() + Vec2{1.6f, 0.0f}, {0.2f, 2.0f});
  g.item_Activate();
  EXPECT_EQ(shots(), 1);
  EXPECT_EQ(played("bullet_hit"), 0);
  EXPECT_TRUE(h.logged("wall"));
  EXPECT_FALSE(body->is_dead);
  engine::destroy(block);
  // The block has to leave the scene before the second shot, or it would stop that one too.
  h.frame();
  // A crate-like prop does the same.
  engine::Object& box = h.create("box");
  box.set_position(g.object().position() + Vec2{1.6f, 0.0f});
  box.add_component<engine::Rigidbody>().set_kinematic(true);
  box.add_component<engine::BoxCollider>(Vec2{0.3f, 2.0f});
  h.frame();
  g.item_Activate();
  // The count covers both shots, so zero means that neither reached the body.
  EXPECT_EQ(played("bullet_hit"), 0);
}

TEST_F(Guns, ShieldedSegmentOnlySounds) {
  gun_controller& g = aimed(2, -3.0f);
  // The chest is flagged directly and the others through `Body_Joints`, so the segment the ray
  // meets is shielded whichever it is.
  chest(*body).wearing_a_shield = true;
  for (const auto& j : body->Body_Joints) j->wearing_a_shield = true;
  g.item_Activate();
  EXPECT_EQ(played("shield_hit"), 1);
  EXPECT_EQ(played("bullet_hit"), 0);
  EXPECT_FALSE(body->is_dead);
}

// A negative x scale flips the gun's look but not its ray. From 3 units left of the chest it hits;
// moved by 6 it stands 3 units to the right, still fires towards +x and misses, so the count stays
// at 1.
TEST_F(Guns, MirroredUnrotatedGunFiresTowardsPlusX) {
  gun_controller& g = aimed(0, -3.0f, -1.0f);
  ASSERT_LT(g.object().lossy_scale().x, 0.0f);
  g.item_Activate();
  EXPECT_EQ(played("bullet_hit"), 1);
  // The same gun to the right of the body misses it.
  g.object().set_position(g.object().position() + Vec2{6.0f, 0.0f});
  h.frame();
  g.item_Activate();
  EXPECT_EQ(played("bullet_hit"), 1);
}

// Each row starts from the state the row before left, and the shot counts add up, so rows can't be
// reordered or removed on their own. No frame runs between rows, so each new shot comes directly
// from a call.
TEST_F(Guns, AutomaticModeStateTable) {
  gun_controller& g = aimed(1, -3.0f);
  struct Step {
    void (gun_controller::*op)();
    bool is_auto, is_activated;
    int shots;
  };
  const Step steps[] = {
      {&gun_controller::item_Auto, true, false, 0},      // auto on: no shot
      {&gun_controller::item_Activate, true, true, 1},   // fires, then keeps firing
      {&gun_controller::item_Activate, true, false, 2},  // fires, stops
      {&gun_controller::item_Activate, true, true, 3},
      {&gun_controller::item_Auto, false, false, 3},  // auto off while firing stops it
      {&gun_controller::item_Activate, false, false, 4},
      {&gun_controller::item_Auto, true, false, 4},
  };
  for (const Step& s : steps) {
    (g.*s.op)();
    EXPECT_EQ(g.is_Auto, s.is_auto);
    EXPECT_EQ(g.is_Activated, s.is_activated);
    EXPECT_EQ(shots(), s.shots);
  }
  EXPECT_TRUE(h.logged("Gun Auto"));
  h.run_for(1.0f);
  EXPECT_EQ(shots(), 4);  // idle automatic mode fires nothing by itself
}

TEST_F(Guns, AutomaticFireKeepsItsIntervalAndPausesWithTheGame) {
  gun_controller& g = aimed(1, -3.0f);
  g.Auto_Fire_Evry = 0.2f;
  g.item_Auto();
  g.item_Activate();
  EXPECT_EQ(shots(), 1);
  h.run_for(0.19f);
  // 0.19 s is just under the 0.2 s interval, so only the immediate first shot has been fired.
  EXPECT_EQ(shots(), 1);
  h.run_for(0.82f);  // about 1.01 s: shots at 0.2, 0.4, 0.6, 0.8, 1.0 after the first
  // Six shots are due by now, counting the first; five are accepted because the last may slip by a
  // frame.
  EXPECT_GE(shots(), 5);
  EXPECT_LE(shots(), 6);
  const int before = shots();
  h.runtime().time().set_time_scale(0.0f);
  h.run_for(1.0f);
  // The interval runs on game time, so a stopped clock holds the fire without switching the gun
  // off, and it resumes below by itself.
  EXPECT_EQ(shots(), before);
  h.runtime().time().set_time_scale(1.0f);
  h.run_for(0.5f);
  EXPECT_GT(shots(), before);
  EXPECT_TRUE(body->is_dead);
}

TEST_F(Guns, ContactSoundCoolsDown) {
  gun_controller& g = aimed(0, -3.0f);
  engine::Collider& wall_coll = *lc->Walls[0]->get_component<engine::Collider>();
  g.on_collision_enter(contact(wall_coll));
  g.on_collision_enter(contact(wall_coll));
  EXPECT_EQ(played("clank_gun"), 1);
  // 1.1 s is past the cool-down, so the same contact sounds again; the two contacts above came
  // without any time between them and gave one sound.
  h.run_for(1.1f);
  g.on_collision_enter(contact(wall_coll));
  EXPECT_EQ(played("clank_gun"), 2);
}
