// Explosives: the fuse, the blast on livings and props, chains, the blast effects.
#include <cmath>

#include "engine/core/log.h"
#include "weapons_fixture.h"

using engine::Vec2;

namespace {

// A prop that counts its blasts, floating without gravity so a push shows as a velocity.
class target_prop : public item {
 public:
  // Plain tally with no upper limit, so a test can tell one blast from two and not just hit from
  // missed.
  int bombed = 0;
  void item_Bombed() override { ++bombed; }
};

}  // namespace

// Adds to the weapons scene what blast tests need: bodies that record hits, and counts of blast
// sounds and effect objects. Blasts are counted by sound and effects by the children of splats, so
// the two can be checked apart.
class Explosives : public WeaponsScene {
 public:
  // Builds a prop that a blast can find and push. It must be in pc->props to be found, and rb must
  // be set because the tests read the pushed velocity through it.
  target_prop& target(Vec2 at, float mass = 100.0f) {
    engine::Object& o = h.create("target", &pc->object());
    o.set_position(at);
    engine::RigidbodyDef def;
    def.mass = mass;
    def.gravity_scale = 0.0f;
    auto& body = o.add_component<engine::Rigidbody>(def);
    o.add_component<engine::BoxCollider>(Vec2{0.1f, 0.1f}, Vec2{}, engine::ColliderDef{true});
    auto& t = o.add_component<target_prop>();
    t.rb = &body;
    pc->props.emplace_back(&t);
    return t;
  }
  // One blast may use any of the three sounds, so their sum counts explosions whatever the bomb
  // type.
  int blasts() { return played("blast_small") + played("blast_big") + played("blast_atomic"); }
  engine::Object* last_effect() {
    // New effects are appended, so the last child is the newest. With no effect yet the result is
    // null, which callers assert against before reading it.
    return splats->child_count() ? splats->child(splats->child_count() - 1) : nullptr;
  }
  int effects_named(const std::string& name) {
    int n = 0;
    for (int i = 0; i < splats->child_count(); ++i) n += splats->child(i)->name == name;
    return n;
  }
};

TEST_F(Explosives, LitExplosiveIgnoresActivation) {
  VFX_controller& b = bomb(1, {4.0f, -3.0f});
  h.run_for(0.2f);
  b.item_Activate();
  // The end of the fuse as set by the first activation. A second activation or a blast nearby must
  // leave it exactly as it is, or a lit bomb could be put off again and again.
  const float fuse_end = b.tmp_timer;
  EXPECT_TRUE(b.is_Activated);
  EXPECT_TRUE(b.bomb_timer);
  h.run_for(0.5f);
  b.item_Activate();
  b.item_Bombed();
  EXPECT_EQ(b.tmp_timer, fuse_end);
  EXPECT_EQ(played("fuse"), 1);
}

TEST_F(Explosives, FuseHoldsAtTimeScaleZeroThenBlowsAndLeaves) {
  VFX_controller& b = bomb(0, {4.0f, -3.0f});
  // A weak reference: it turns false once the object is destroyed, so the end of the test can
  // check removal without touching the dead bomb.
  engine::Ref<engine::Object> obj(&b.object());
  b.item_Activate();
  h.runtime().time().set_time_scale(0.0f);
  // The fuse runs on scaled game time, so these three seconds at scale zero use up none of it and
  // the full delay is still to come afterwards.
  h.run_for(3.0f);
  EXPECT_TRUE(b.bomb_timer);
  EXPECT_EQ(blasts(), 0);
  h.runtime().time().set_time_scale(1.0f);
  h.run_for(b.activate_Delay + 0.1f);
  EXPECT_FALSE(b.bomb_timer);
  EXPECT_EQ(blasts(), 1);
  EXPECT_FALSE(b.sprite->active_self());
  EXPECT_TRUE(b.VFX_object->active_self());
  EXPECT_FALSE(b.coll->enabled());
  EXPECT_EQ(b.rb->body_type(), engine::BodyType::Static);
  // The flag stays set after the explosion, which keeps a neighbour's blast from lighting a spent
  // bomb during its animation.
  EXPECT_TRUE(b.is_Activated);
  // The animation's end takes it out of the scene and the registry.
  h.run_for(1.5f);
  EXPECT_FALSE(obj);
  // Only the address of b is used here, since the object is already gone.
  for (const auto& p : pc->props) EXPECT_TRUE(p.get() != &b);
}

TEST_F(Explosives, ChainLightsTheNeighbourOnce) {
  VFX_controller& first = bomb(0, {4.0f, -3.5f});
  VFX_controller& second = bomb(0, {5.0f, -3.5f});
  first.item_Activate();
  // Stops just after the first blast. The second bomb is lit by then but its own full fuse has
  // barely begun, so only one blast has sounded.
  h.run_for(first.activate_Delay + 0.05f);
  EXPECT_EQ(blasts(), 1);
  EXPECT_TRUE(second.is_Activated);
  EXPECT_EQ(played("fuse"), 2);
  h.run_for(second.activate_Delay + 0.1f);
  EXPECT_EQ(blasts(), 2);
  EXPECT_EQ(played("fuse"), 2);  // the first, exploded, is not lit again
}

TEST_F(Explosives, RangedPushIsInclusiveAndScalesWithTheType) {
  struct Case {
    int type;
    float radius, distance;
    bool reached;
  };
  const Case cases[] = {
      {2, 5.0f, 5.0f, true},  {2, 5.0f, 5.01f, false}, {7, 3.0f, 3.0f, true},
      {7, 3.0f, 3.2f, false}, {0, 2.0f, 1.0f, true},   {3, 4.0f, 2.0f, true},
  };
  const Vec2 at{10.0f, 6.0f};
  for (const Case& c : cases) {
    // The target lies straight to the right of the blast, so the whole push shows in x and y must
    // stay near zero.
    target_prop& t = target(at + Vec2{c.distance, 0.0f});
    h.frame();
    pc->do_Bomb_Effect(c.type, c.radius, at, nullptr);
    // The push becomes a velocity in the physics step, so a frame has to pass before it is read.
    h.frame();
    EXPECT_EQ(t.bombed, c.reached ? 1 : 0) << c.type << " at " << c.distance;
    const float f = props_controller::bomb_push_factor(c.type);
    // The push grows with distance: factor times distance, over one 0.02 s step, divided by the
    // mass of 100. Type 7 at 3 units gives 100 * 3 * 0.02 / 100 = 0.06.
    const float expected = c.reached ? f * c.distance * 0.02f / 100.0f : 0.0f;
    EXPECT_NEAR(t.rb->velocity().x, expected, 0.02f + expected * 0.02f) << c.type;
    EXPECT_NEAR(t.rb->velocity().y, 0.0f, 0.01f);
    // Removes the target so the next case measures a fresh body at rest. Its entry in pc->props
    // stays behind dead, and later blasts must step over it.
    engine::destroy(t.object());
    h.frame();
  }
  EXPECT_EQ(props_controller::bomb_push_factor(7), 100.0f);
}

TEST_F(Explosives, AtomicBombReachesEverythingAndPlacesItsOwnEffect) {
  Body_Controller& near = place(3.0f);
  Body_Controller& far = place(34.0f);
  target_prop& distant = target({36.0f, 14.0f});
  VFX_controller& b = bomb(4, {1.0f, -3.0f});
  // Sets the blast off directly, without a fuse. Deaths and hits are checked before any frame
  // runs, so they must happen within this call.
  b.Bomb_Go();
  EXPECT_TRUE(near.is_dead);
  EXPECT_TRUE(far.is_dead);
  EXPECT_EQ(distant.bombed, 1);
  EXPECT_EQ(effects_named("atomic_blast"), 1);
  EXPECT_EQ(effects_named("blast_mark"), 0);
  engine::Object* fx = last_effect();
  ASSERT_NE(fx, nullptr);
  // Where the template stands, not where the bomb was.
  const engine::Vec2 stand = *content::atomic_effect_template()->position;
  // Guards the test itself: if the template stood near the bomb's x of 1, the position checks
  // below could not tell the two places apart.
  EXPECT_GT(std::fabs(stand.x - 1.0f), 3.0f);
  EXPECT_NEAR(fx->position().x, stand.x, 1e-4f);
  EXPECT_NEAR(fx->position().y, stand.y, 1e-4f);
  EXPECT_EQ(blasts(), 1);
  h.frame();
  EXPECT_GT(distant.rb->velocity().x, 0.0f);
  EXPECT_GT(distant.rb->velocity().y, 0.0f);
}

TEST_F(Explosives, ChestDecidesWhetherABodyIsInReach) {
  Body_Controller& hit = place(4.0f);
  Body_Controller& spared = place(14.0f);
  h.run_for(0.2f);
  // Just left of the first chest, reach only a little past it.
  const Vec2 c1 = hit.get_body_pos();
  pc->livings->apply_Bomb(0, c1 - Vec2{1.0f, 0.0f}, 1.0f);
  EXPECT_TRUE(hit.is_dead);
  // Beside the second body's foot, reach short of its chest.
  const Vec2 foot = limb(spared, 11).object().position();
  const float to_chest = (spared.get_body_pos() - (foot + Vec2{0.3f, 0.0f})).length();
  // The blast is centred only 0.3 from the foot, but its reach ends 0.05 short of the chest, so
  // the body must live.
  pc->livings->apply_Bomb(0, foot + Vec2{0.3f, 0.0f}, to_chest - 0.05f);
  EXPECT_FALSE(spared.is_dead);
}

// The mark keeps the blast's coordinate along the wall and takes the other from the wall itself. A
// blast at (10, -3.5) marks the floor at x 10, and the angle turns the mark to suit that wall.
TEST_F(Explosives, BlastMarkGoesOnTheNearestWall) {
  struct Case {
    Vec2 at;
    float x, y, angle;
  };
  const Case cases[] = {
      {{10.0f, -3.5f}, 10.0f, kFloor, 0.0f},
      {{-3.0f, 6.0f}, kLeft, 6.0f, -90.0f},
      {{37.0f, 5.0f}, kRight, 5.0f, 90.0f},
      {{20.0f, 15.0f}, 20.0f, kCeiling, 180.0f},
  };
  for (const Case& c : cases) {
    pc->do_Bomb_Effect(0, 1.0f, c.at, nullptr);
    engine::Object* fx = last_effect();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name, "blast_mark");
    EXPECT_NEAR(fx->position().x, c.x, 1e-4f);
    EXPECT_NEAR(fx->position().y, c.y, 1e-4f);
    EXPECT_NEAR(fx->rotation(), c.angle, 1e-3f);
  }
}

TEST_F(Explosives, WallNamesPlaceTheEffectAndUnknownNamesKeepTheAngle) {
  struct Case {
    const char* name;
    Vec2 expected;
    float angle;
  };
  const Vec2 p{12.0f, 3.0f};
  // The order of the cases matters, because an unknown name leaves bombEffect_angle as the case
  // before set it: "nowhere" keeps the 180 of "up", and "Ground" keeps the -90 of "Hole_Left".
  const Case cases[] = {
      {"up", {12.0f, kCeiling}, 180.0f},
      {"nowhere", p, 180.0f},
      {"self_right", {61.38f, 3.0f}, 90.0f},
      {"Hole_ground", {12.0f, -22.54f}, 0.0f},
      {"Hole_Right", {39.39f, 3.0f}, 90.0f},
      {"Hole_Left", {5.89f, 3.0f}, -90.0f},
      {"Ground", p, -90.0f},  // names match exactly
      {"left", {kLeft, 3.0f}, -90.0f},
      {"right", {kRight, 3.0f}, 90.0f},
      {"ground", {12.0f, kFloor}, 0.0f},
  };
  for (const Case& c : cases) {
    engine::Object o(c.name);
    const Vec2 q = pc->get_BombEffect_Pos(&o, p);
    EXPECT_NEAR(q.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(q.y, c.expected.y, 1e-4f) << c.name;
    EXPECT_EQ(pc->bombEffect_angle, c.angle) << c.name;
  }
}

TEST_F(Explosives, MissingEffectTemplatesOrWallsLogOnceAndGoOn) {
  target_prop& t = target({10.5f, 2.0f});
  pc->BombEffect.reset();
  pc->AtomicBomb_Effect.reset();
  h.clear_log();
  pc->do_Bomb_Effect(1, 2.0f, {10.0f, 2.0f}, nullptr);
  // Type -1 reaches the target even with a radius of zero, so the target counts a second hit
  // although neither blast had an effect to place.
  pc->do_Bomb_Effect(-1, 0.0f, {10.0f, 2.0f}, nullptr);
  EXPECT_EQ(h.log_count("no BombEffect"), 1);
  EXPECT_EQ(h.log_count("no AtomicBomb_Effect"), 1);
  EXPECT_EQ(t.bombed, 2);
  // Puts the effect templates back, so the next blast fails only for want of walls.
  content::set_up_blast(*pc);
  lc->Walls.clear();
  h.clear_log();
  pc->do_Bomb_Effect(0, 1.0f, {10.0f, 2.0f}, nullptr);
  EXPECT_EQ(h.log_count("no wall"), 1);
  engine::Object* fx = last_effect();
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->position().x, 10.0f, 1e-4f);  // on the explosive itself
  EXPECT_NEAR(fx->position().y, 2.0f, 1e-4f);
}

TEST_F(Explosives, DeadEntriesAndTheBombItselfAreSkipped) {
  VFX_controller& b = bomb(0, {10.0f, 2.0f});
  target_prop& t = target({10.5f, 2.0f});
  target_prop& gone = target({10.2f, 2.0f});
  engine::destroy(gone.object());
  h.frame();
  // The last argument names the exploding bomb. It sits at the very centre of the blast and would
  // be lit like any neighbour if it were not left out.
  pc->do_Bomb_Effect(0, 2.0f, {10.0f, 2.0f}, &b);
  EXPECT_EQ(t.bombed, 1);
  EXPECT_FALSE(b.is_Activated);
}

TEST_F(Explosives, ContactSounds) {
  VFX_controller& b = bomb(0, {10.0f, 2.0f});
  VFX_controller& other = bomb(1, {12.0f, 2.0f});
  engine::Collider& floor = *lc->Walls[0]->get_component<engine::Collider>();
  h.audio().clear_played();
  b.on_collision_enter(contact(floor));
  b.on_collision_enter(contact(floor));  // no cool-down
  b.on_collision_enter(contact(*other.propColl));
  b.on_collision_enter(contact(*limb(place(20.0f), 0).coll));
  EXPECT_EQ(played("hit_soft"), 2);
  EXPECT_EQ(played("bomb_touch"), 1);
  // Four contacts but three sounds in all, so one of the contacts must stay silent.
  EXPECT_EQ(h.audio().played().size(), 3u);
}

TEST_F(Explosives, FarPushesSaturateBelowTheSolverSpeedCap) {
  // 10000 x 30 units on 1 kg would be 6000 m/s in one step; it stops at the atomic cap.
  target_prop& far = target({35.0f, 6.0f}, 1.0f);
  // Close and heavy, so the cap does not come into play: 10000 * 0.1 * 0.02 / 100 = 0.2 units per
  // second.
  target_prop& near = target({5.1f, 6.0f}, 100.0f);
  h.frame();
  pc->do_Bomb_Effect(-1, 0.0f, {5.0f, 6.0f}, nullptr);
  h.frame();
  EXPECT_NEAR(far.rb->velocity().x, props_controller::bomb_push_cap(-1), 0.5f);
  // The limit of 80 units per second is 1.6 units in a step of 0.02 s.
  EXPECT_LT(far.rb->velocity().x, 100.0f * 0.8f);  // well under 2 units a step
  EXPECT_NEAR(near.rb->velocity().x, 10000.0f * 0.1f * 0.02f / 100.0f, 0.01f);
}

TEST_F(Explosives, EachBombTypeOutpushesTheWeakerOnesAtEveryDistance) {
  // Bomb (0), TNT (1), Mega Bomb (2), Atomic (3 and -1 by strength): a body of 2 kg at
  // distances from close, where no cap holds, to far, where every cap holds.
  const int by_strength[] = {0, 1, 2, 3, -1};
  for (float dist : {0.05f, 0.3f, 1.0f, 3.0f, 8.0f, 30.0f}) {
    SCOPED_TRACE(dist);
    // Starts again at each distance, since strengths are compared only between types at the same
    // distance.
    float weaker = 0.0f;
    for (int type : by_strength) {
      SCOPED_TRACE(type);
      target_prop& t = target({5.0f + dist, 6.0f}, 2.0f);
      h.frame();
      // Called directly, with no blast radius involved, so even the weakest type pushes at 30
      // units.
      props_controller::Apply_Bomb_Push(t.rb.get(), {5.0f, 6.0f}, type);
      h.frame();
      const float v = t.rb->velocity().x;
      // Strictly greater, so where every cap holds the caps themselves must rise in order of
      // strength.
      EXPECT_GT(v, weaker);
      EXPECT_LE(v, props_controller::bomb_push_cap(type) + 0.5f);
      weaker = v;
      engine::destroy(t.object());
      h.frame();
    }
  }
}
