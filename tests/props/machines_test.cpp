// Machines: placement, the collision toggle, the on/off switch of each kind, the driving
// forces, the knock on contact, and deletion and blasts.
#include <cmath>
#include <string>

#include "content/machine_templates.h"
#include "content/sounds.h"
#include "engine/physics/collider.h"
#include "props/gear_controller.h"
#include "props/gear_motorized_controll.h"
#include "props/gear_propeller_controll.h"
#include "props/gear_thruster_controll.h"
#include "props/propeller_look.h"
#include "weapons_fixture.h"

using engine::Vec2;

namespace {
constexpr float kStep = 0.02f;  // the harness's physics step
constexpr Vec2 kAnchor{20.0f, 6.0f};
}  // namespace

class Machines : public WeaponsScene {
 public:
  content::TemplateList templates;

  void SetUp() override {
    WeaponsScene::SetUp();
    content::register_game_sounds();
    templates = content::machine_templates(kAnchor);
    pc->Machinery_Templates = templates;
  }

  /// A placed machine from the real templates: 0 trolley, 1 motor cart, 2 propeller,
  /// 3 thruster.
  template <class T>
  T& machine(int index, Vec2 at) {
    return place_prop<T>(*templates[static_cast<std::size_t>(index)], at);
  }

  /// A one-part machine of unit mass in free space: no gravity and no drag, so the velocity
  /// after a step shows the force of that step.
  template <class T>
  T& bare(Vec2 at, float rotation = 0.0f) {
    engine::Object& o = h.create("bare_machine", &pc->object());
    o.set_position(at);
    o.set_rotation(rotation);
    engine::RigidbodyDef def;
    def.type = engine::BodyType::Kinematic;
    def.mass = 1.0f;
    def.gravity_scale = 0.0f;
    def.linear_damping = 0.0f;
    def.angular_damping = 0.0f;
    auto& body = o.add_component<engine::Rigidbody>(def);
    auto& box = o.add_component<engine::BoxCollider>(Vec2{0.4f, 0.4f});
    box.set_enabled(false);
    T& m = o.add_component<T>();
    m.rb = &body;
    m.sprite_Coll.emplace_back(&box);
    pc->props.emplace_back(&m);
    m.set_Prop(pc);
    h.frame();
    return m;
  }

  [[nodiscard]] static Vec2 velocity(const gear_controller& g) { return g.rb->velocity(); }
  [[nodiscard]] bool gone(const engine::Object* o) const {
    for (const auto& r : pc->props)
      if (r.get() && &r->object() == o) return false;
    return true;
  }
};

TEST_F(Machines, PlacementMakesEveryPartPhysicalAndSolid) {
  engine::Object& held = h.scene().spawn(*templates[1], {6.0f, 0.0f}, 0.0f, &pc->object());
  auto* cart = held.get_component<gear_motorized_controll>();
  ASSERT_NE(cart, nullptr);
  // Stored for holding: nothing physical yet.
  ASSERT_FALSE(cart->otherRB.empty());
  ASSERT_FALSE(cart->coll.empty());
  ASSERT_FALSE(cart->sprite_Coll.empty());
  EXPECT_TRUE(cart->rb->is_kinematic());
  for (const auto& r : cart->otherRB) EXPECT_TRUE(r->is_kinematic());
  for (const auto& c : cart->sprite_Coll) EXPECT_FALSE(c->enabled());

  cart->set_Prop(pc);
  EXPECT_EQ(cart->controller.get(), pc);
  EXPECT_FALSE(cart->rb->is_kinematic());
  for (const auto& r : cart->otherRB) EXPECT_FALSE(r->is_kinematic());
  for (const auto& c : cart->coll) EXPECT_TRUE(c->enabled());
  for (const auto& c : cart->sprite_Coll) EXPECT_TRUE(c->enabled());
  // It falls and comes to rest on its wheels on the floor.
  h.run_for(2.0f);
  EXPECT_NEAR(held.position().x, 6.0f, 0.2f);
  EXPECT_LT(held.position().y, kFloor + 1.0f);
  EXPECT_GT(held.position().y, kFloor);
  EXPECT_NEAR(held.rotation(), 0.0f, 3.0f);
}

TEST_F(Machines, CollisionToggleSwitchesOnlyTheSolidParts) {
  auto& cart = machine<gear_motorized_controll>(1, {6.0f, 0.0f});
  for (const bool off : {true, false, true}) {
    cart.item_DisableColl();
    EXPECT_EQ(cart.is_DisableColl, off);
    for (const auto& c : cart.sprite_Coll) EXPECT_EQ(c->enabled(), !off);
    for (const auto& c : cart.coll) EXPECT_TRUE(c->enabled()) << "the pick area stays on";
  }
  // With its solid parts off it falls through the floor.
  h.run_for(1.5f);
  EXPECT_LT(cart.object().position().y, kFloor - 1.0f);
}

TEST_F(Machines, EachActivateSwitchesTheKindOnAndOff) {
  auto& cart = machine<gear_motorized_controll>(1, {4.0f, 0.0f});
  auto& prop = machine<gear_propeller_controll>(2, {10.0f, 0.0f});
  auto& jet = machine<gear_thruster_controll>(3, {16.0f, 0.0f});
  ASSERT_NE(cart.Motor_Sound.get(), nullptr);
  ASSERT_NE(jet.thruster_Sound.get(), nullptr);
  ASSERT_NE(jet.FireEffect.get(), nullptr);
  EXPECT_FALSE(jet.FireEffect->is_playing()) << "a new thruster is unlit";
  auto* look = prop.object().get_component<propeller_look>();
  ASSERT_NE(look, nullptr);
  ASSERT_TRUE(look->rotor && look->whirr);
  for (const bool on : {true, false, true, false}) {
    cart.item_Activate();
    prop.item_Activate();
    jet.item_Activate();
    for (const auto* g : {static_cast<const item*>(&cart), static_cast<const item*>(&prop),
                          static_cast<const item*>(&jet)})
      EXPECT_EQ(g->is_Activated, on);
    EXPECT_EQ(cart.Move_, on);
    EXPECT_EQ(prop.Move_, on);
    EXPECT_EQ(jet.Move_, on);
    EXPECT_EQ(cart.Motor_Sound->is_playing(), on);
    EXPECT_EQ(jet.thruster_Sound->is_playing(), on);
    EXPECT_EQ(jet.FireEffect->is_playing(), on);
    // The propeller's rotor spins and whirs while it runs.
    h.frame();
    EXPECT_EQ(look->rotor->enabled(), on);
    EXPECT_EQ(look->whirr->is_playing(), on);
  }
}

TEST_F(Machines, MotorWithoutItsSoundStillRuns) {
  auto& m = bare<gear_motorized_controll>({6.0f, 2.0f});
  m.Move_Speed = 5.0f;
  m.item_Activate();
  EXPECT_TRUE(m.Move_);
  h.frame();
  EXPECT_GT(velocity(m).x, 0.0f);
  m.item_Activate();
  EXPECT_FALSE(m.is_Activated);
}

TEST_F(Machines, PlainMachineActivateOnlyLogs) {
  auto& trolley = machine<gear_controller>(0, {6.0f, 0.0f});
  h.run_for(1.0f);
  const Vec2 before = trolley.object().position();
  h.clear_log();
  trolley.item_Activate();
  EXPECT_TRUE(h.logged("item activate"));
  EXPECT_FALSE(trolley.is_Activated);
  h.run_for(1.0f);
  EXPECT_NEAR(trolley.object().position().x, before.x, 0.01f);
}

// The drive of one physics step on a unit mass, by kind, height, rotation and mirroring.
TEST_F(Machines, MotorDrivesOnlyAtOrBelowItsCeilingThrusterEverywhere) {
  struct Case {
    bool motor;
    float y, rotation, scale_x;
    Vec2 dir;  // expected direction of the push; zero for none
  };
  const Case cases[] = {
      {true, 2.0f, 0.0f, 1.0f, {1.0f, 0.0f}},     // low motor: along its x
      {true, 8.0f, 0.0f, 1.0f, {1.0f, 0.0f}},     // at the ceiling still drives
      {true, 8.5f, 0.0f, 1.0f, {0.0f, 0.0f}},     // above it: nothing
      {true, 14.0f, 90.0f, 1.0f, {0.0f, 0.0f}},   // high up, pointing up: nothing
      {true, 2.0f, 0.0f, -1.0f, {1.0f, 0.0f}},    // mirrored drives the same way
      {true, 2.0f, 180.0f, 1.0f, {-1.0f, 0.0f}},  // turned round drives back
      {false, 14.0f, 0.0f, 1.0f, {1.0f, 0.0f}},   // thruster high up drives
      {false, 14.0f, 90.0f, -1.0f, {0.0f, 1.0f}}, {false, 2.0f, -90.0f, 1.0f, {0.0f, -1.0f}},
  };
  const float force = 10.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.motor ? "motor" : "thruster") << " y " << c.y << " rot "
                                      << c.rotation << " sx " << c.scale_x);
    gear_controller* g = nullptr;
    if (c.motor) {
      auto& m = bare<gear_motorized_controll>({10.0f, c.y}, c.rotation);
      m.Move_Speed = force;
      g = &m;
    } else {
      auto& t = bare<gear_thruster_controll>({10.0f, c.y}, c.rotation);
      t.Thruster_Speed = force;
      g = &t;
    }
    g->object().set_local_scale({c.scale_x, 1.0f});
    g->item_Activate();
    h.frame();
    const Vec2 v = velocity(*g);
    EXPECT_NEAR(v.x, c.dir.x * force * kStep, 0.02f);
    EXPECT_NEAR(v.y, c.dir.y * force * kStep, 0.02f);
    g->item_Delete();
    h.frame();
  }
}

TEST_F(Machines, MotorAboveItsCeilingKeepsRunningWithoutForceUntilBackDown) {
  auto& m = bare<gear_motorized_controll>({10.0f, 9.0f});
  auto& hum = m.object().add_component<engine::AudioSource>();
  hum.clip = engine::find_clip("motor_loop");
  ASSERT_TRUE(hum.clip);
  hum.loop = true;
  m.Motor_Sound = &hum;
  m.Move_Speed = 10.0f;
  m.item_Activate();
  h.run_for(0.5f);
  EXPECT_NEAR(velocity(m).x, 0.0f, 1e-5f);
  EXPECT_TRUE(m.Move_);
  EXPECT_TRUE(hum.is_playing()) << "the motor keeps running";
  m.object().set_position({10.0f, 7.5f});
  h.frame();
  EXPECT_NEAR(velocity(m).x, 10.0f * kStep, 0.02f);
  m.item_Activate();
  EXPECT_FALSE(hum.is_playing());
}

TEST_F(Machines, MotorPointingUpStopsPushingOncePastItsCeiling) {
  auto& m = bare<gear_motorized_controll>({10.0f, 6.0f}, 90.0f);
  m.Move_Speed = 20.0f;
  m.item_Activate();
  float v_at_ceiling = 0.0f;
  for (int i = 0; i < 200 && m.object().position().y <= m.Y_Height; ++i) h.frame();
  ASSERT_GT(m.object().position().y, m.Y_Height);
  v_at_ceiling = velocity(m).y;
  EXPECT_GT(v_at_ceiling, 1.0f);
  h.run_for(0.2f);
  EXPECT_NEAR(velocity(m).y, v_at_ceiling, 1e-3f) << "coasts at the speed it had";
}

TEST_F(Machines, PropellerPullsLikeASpringTowardsItsPoint) {
  struct Case {
    Vec2 offset;  // from the point
  };
  const Case cases[] = {{{0.0f, 0.0f}}, {{3.0f, 0.0f}}, {{-6.0f, 0.0f}}, {{2.0f, -4.0f}}};
  const float k = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << "," << c.offset.y);
    auto& p = bare<gear_propeller_controll>(kAnchor + c.offset);
    p.Move_Speed = k;
    p.turnArround_Pos = kAnchor;
    h.frame();
    EXPECT_NEAR(velocity(p).x, 0.0f, 1e-5f) << "off: no pull";
    p.item_Activate();
    h.frame();
    const Vec2 v = velocity(p);
    EXPECT_NEAR(v.x, -c.offset.x * k * kStep, 0.01f);
    EXPECT_NEAR(v.y, -c.offset.y * k * kStep, 0.01f);
    p.item_Delete();
    h.frame();
  }
}

TEST_F(Machines, PropellerFromTheTemplateRisesToItsPointAndSettles) {
  auto& p = machine<gear_propeller_controll>(2, {kAnchor.x - 4.0f, kFloor + 0.6f});
  h.run_for(0.5f);
  p.item_Activate();
  h.run_for(8.0f);
  const Vec2 at = p.object().position();
  // Gravity hangs it a little under the point.
  EXPECT_NEAR(at.x, kAnchor.x, 0.5f);
  EXPECT_LT(at.y, kAnchor.y + 0.1f);
  EXPECT_GT(at.y, kAnchor.y - 2.0f);
  EXPECT_LT(std::hypot(velocity(p).x, velocity(p).y), 0.5f);
}

TEST_F(Machines, ContactKnocksAtMostOncePerGap) {
  auto& cart = machine<gear_motorized_controll>(1, {6.0f, 4.0f});
  ASSERT_TRUE(cart.touch_Sound);
  const std::string knock = cart.touch_Sound.name();
  engine::Collider& floor = *lc->Walls[0]->get_component<engine::Collider>();
  h.run_for(1.5f);  // at rest on the floor: no contacts of its own
  h.audio().clear_played();
  struct Step {
    float wait;  // game time before the contact
    int plays;   // knocks heard so far
  };
  const Step steps[] = {{0.0f, 1}, {0.1f, 1}, {0.05f, 1}, {0.1f, 2}, {0.3f, 3}};
  for (const Step& s : steps) {
    h.run_for(s.wait);
    cart.on_collision_enter(contact(floor));
    EXPECT_EQ(played(knock), s.plays) << "after waiting " << s.wait;
  }
  // No knock sound, no sound and no error.
  cart.touch_Sound = {};
  h.run_for(0.5f);
  cart.on_collision_enter(contact(floor));
  EXPECT_EQ(played(knock), 3);
}

TEST_F(Machines, DeleteAndBlastTakeTheMachineOut) {
  auto& trolley = machine<gear_controller>(0, {4.0f, 0.0f});
  auto& jet = machine<gear_thruster_controll>(3, {12.0f, 0.0f});
  auto& far = machine<gear_motorized_controll>(1, {30.0f, 0.0f});
  h.run_for(0.5f);
  jet.item_Activate();
  ASSERT_EQ(pc->props.size(), 3u);
  ASSERT_EQ(h.audio().active_loops(), 1);

  engine::Object* t = &trolley.object();
  trolley.item_Delete();
  EXPECT_EQ(pc->props.size(), 2u);
  EXPECT_TRUE(gone(t));
  h.frame();

  // A blast in reach takes a running thruster; one out of reach stays.
  engine::Object* j = &jet.object();
  pc->do_Bomb_Effect(0, 3.0f, j->position() + Vec2{1.0f, 0.0f}, nullptr);
  EXPECT_TRUE(gone(j));
  ASSERT_EQ(pc->props.size(), 1u);
  EXPECT_EQ(pc->props[0].get(), &far);
  h.frame();
  EXPECT_EQ(pc->object().child_count(), 1);
  EXPECT_EQ(h.audio().active_loops(), 0) << "the roar goes with the thruster";

  // A machine that was never placed has no controller to ask: nothing happens.
  engine::Object& held = h.scene().spawn(*templates[0], {8.0f, 4.0f}, 0.0f, &pc->object());
  held.get_component<gear_controller>()->Break_Prop();
  h.frame();
  EXPECT_EQ(pc->object().child_count(), 2);
}
