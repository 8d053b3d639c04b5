/*
 * Checks the engine's physics layer on top of Box2D, from falling bodies and joints to triggers,
 * ray casts, mirroring and repeatable results. A typical test builds objects with bodies and
 * colliders, advances the harness by whole frames, then compares the object's transform, the
 * body's own pose and the events counted by a Recorder on the object. Some tests query right after
 * a change, with no frame between, because the change must show at once; others need a frame
 * before the effect exists. Where the engine's interface does not show enough, they read the
 * native Box2D body or joint.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine_physics/recorder.h"

using namespace engine;
using engine::testing::Harness;
using engine_test::Recorder;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// One physics step per frame keeps step counts obvious.
struct World : ::testing::Test {
  // At 0.02 s a frame, 50 frames make one second; the frame counts in the tests below are chosen
  // from that.
  Harness h{0.02f};

  // The object is placed before its body is added, so the body starts at `at` and does not have to
  // be moved there. A gravity scale of 0 keeps a dynamic body from falling, which makes expected
  // positions exact.
  Object& body(const std::string& name, Vec2 at, BodyType type, Vec2 size = {1, 1},
               float gravity = 1.0f) {
    Object& o = h.create(name);
    o.set_position(at);
    RigidbodyDef def;
    def.type = type;
    def.gravity_scale = gravity;
    o.add_component<Rigidbody>(def);
    o.add_component<BoxCollider>(size);
    o.add_component<Recorder>(nullptr, name);
    return o;
  }
  // Has a collider but no Rigidbody, so it stays put and other bodies can rest on it or, as a
  // trigger, pass through it.
  Object& wall(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
    Object& o = h.create(name);
    o.set_position(at);
    ColliderDef def;
    def.trigger = trigger;
    o.add_component<BoxCollider>(size, Vec2{}, def);
    o.add_component<Recorder>(nullptr, name);
    return o;
  }
  // Dereferences without a check, so it may only be used on objects that carry a Recorder, such as
  // those made by body() and wall().
  static Recorder& rec(Object& o) { return *o.get_component<Recorder>(); }
};

// The tolerance holds for each axis on its own, not for the distance between the points.
void expect_near(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

TEST_F(World, DynamicBodyFallsAndWritesBackToItsObject) {
  Object& box = body("box", {0, 10}, BodyType::Dynamic);
  h.frame(50);  // one second
  // Free fall for one second covers about 4.9, so the box should be near y = 5.1.
  EXPECT_LT(box.position().y, 6.0f);
  EXPECT_NEAR(box.position().y, box.get_component<Rigidbody>()->position().y, 1e-5f);
}

// Gravity matters only for the dynamic case, where it is switched off so that the fall does not
// pull the body off the target being checked.
struct MoveCase {
  BodyType type;
  float gravity;
};

class KinematicMove : public World, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(KinematicMove, ReachesTargetInOneStep) {
  Object& o = body("mover", {0, 0}, GetParam().type, {1, 1}, GetParam().gravity);
  auto& rb = *o.get_component<Rigidbody>();
  h.frame();
  Vec2 start = rb.position();
  // Both moves are only requests until the next step, which has to cover the whole way to the
  // target.
  rb.move_position(start + Vec2{1.0f, 0.5f});
  rb.move_rotation(30.0f);
  h.frame();
  expect_near(rb.position(), start + Vec2{1.0f, 0.5f});
  EXPECT_NEAR(rb.rotation(), 30.0f, 1e-2f);
  expect_near(o.position(), start + Vec2{1.0f, 0.5f});
  // The move leaves no speed of its own behind.
  EXPECT_LT(rb.velocity().length(), 0.5f);
  // A further frame with no new request would expose leftover speed: covering 1 unit in 0.02 s
  // takes 50 units a second, which would carry the body a whole unit past the target.
  h.frame();
  EXPECT_NEAR(rb.position().x, start.x + 1.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Physics, KinematicMove,
                         ::testing::Values(MoveCase{BodyType::Kinematic, 1.0f},
                                           MoveCase{BodyType::Dynamic, 0.0f}));

TEST_F(World, MoveRotationTurnsTheShortWay) {
  Object& o = body("spinner", {0, 0}, BodyType::Kinematic);
  auto& rb = *o.get_component<Rigidbody>();
  // 350 degrees and -10 degrees are the same direction. From 0 the short way is 10 degrees
  // backwards, and the angle is then reported as -10, not wrapped to 350.
  rb.move_rotation(350.0f);
  h.frame();
  EXPECT_NEAR(rb.rotation(), -10.0f, 1e-2f);
}

TEST_F(World, HingePastItsBreakForceIsGoneAfterTheStepAndBreaksOnce) {
  Object& o = body("weight", {0, 0}, BodyType::Dynamic);
  o.get_component<Rigidbody>()->set_mass(10.0f);
  HingeJointDef hinge_def;
  hinge_def.anchor = {0, 0.5f};
  hinge_def.break_force = 50.0f;  // gravity alone pulls ~98 N
  // With no connected body the hinge holds the weight to the world itself, so the joint carries
  // the full pull of 10 * 9.8 N.
  auto& hinge = o.add_component<HingeJoint>(hinge_def);
  Ref<HingeJoint> ref(hinge);
  h.frame(1);
  EXPECT_EQ(rec(o).joint_breaks, 1);
  // The component is gone from the object as well as the native joint, so code that keeps a hinge
  // must hold it in a Ref.
  EXPECT_EQ(o.get_component<HingeJoint>(), nullptr);
  EXPECT_FALSE(ref);  // the frame has ended
  // Further frames must not report the same break again.
  h.frame(5);
  EXPECT_EQ(rec(o).joint_breaks, 1);
  EXPECT_LT(o.position().y, -0.01f);  // falls free
}

// Every setting of the description reaches the joint; a joint made bare has the same
// defaults as a bare description.
TEST_F(World, JointsMadeFromDescriptionsKeepEverySetting) {
  Object& other = body("other", {0, 0}, BodyType::Static);
  // Nearly every number differs from the others, so two settings swapped on their way to the joint
  // would show up in the checks.
  HingeJointDef d;
  d.connected_body = Ref<Rigidbody>(other.get_component<Rigidbody>());
  d.anchor = {1, 2};
  d.connected_anchor = {3, 4};
  d.auto_configure_connected_anchor = false;
  d.break_force = 5.0f;
  d.break_torque = 6.0f;
  d.enable_collision = true;
  d.use_limits = true;
  d.lower_angle = -7.0f;
  d.upper_angle = 8.0f;
  d.use_motor = true;
  d.motor_speed = 9.0f;
  d.max_motor_torque = 10.0f;
  const auto& hinge = h.create("hinge").add_component<HingeJoint>(d);
  EXPECT_EQ(hinge.connected_body.get(), other.get_component<Rigidbody>());
  expect_near(hinge.anchor, {1, 2});
  expect_near(hinge.connected_anchor, {3, 4});
  EXPECT_FALSE(hinge.auto_configure_connected_anchor);
  EXPECT_EQ(hinge.break_force, 5.0f);
  EXPECT_EQ(hinge.break_torque, 6.0f);
  EXPECT_TRUE(hinge.enable_collision);
  EXPECT_TRUE(hinge.use_limits);
  EXPECT_EQ(hinge.lower_angle, -7.0f);
  EXPECT_EQ(hinge.upper_angle, 8.0f);
  EXPECT_TRUE(hinge.use_motor);
  EXPECT_EQ(hinge.motor_speed, 9.0f);
  EXPECT_EQ(hinge.max_motor_torque, 10.0f);

  FixedJointDef f;
  f.anchor = {0.5f, 0.0f};
  f.break_force = 11.0f;
  const auto& fixed = h.create("fixed").add_component<FixedJoint>(f);
  expect_near(fixed.anchor, {0.5f, 0.0f});
  EXPECT_EQ(fixed.break_force, 11.0f);

  const HingeJointDef bare;
  const auto& plain = h.create("plain").add_component<HingeJoint>();
  // A joint that was never given a body is a different case from one whose body has been
  // destroyed: the first attaches to the world, the second stays loose.
  EXPECT_FALSE(plain.connected_body.was_set());
  EXPECT_EQ(plain.auto_configure_connected_anchor, bare.auto_configure_connected_anchor);
  EXPECT_EQ(plain.break_force, bare.break_force);
  EXPECT_EQ(plain.break_torque, bare.break_torque);
  EXPECT_EQ(plain.enable_collision, bare.enable_collision);
  EXPECT_EQ(plain.use_limits, bare.use_limits);
  EXPECT_EQ(plain.use_motor, bare.use_motor);
  // An infinite limit can't be exceeded, so a bare joint does not break.
  EXPECT_TRUE(std::isinf(plain.break_force));
}

TEST_F(World, HingeBelowItsBreakForceHoldsAndObeysLimits) {
  Object& anchor = body("anchor", {0, 0}, BodyType::Static);
  Object& arm = body("arm", {1, 0}, BodyType::Dynamic, {2, 0.2f});
  HingeJointDef hinge_def;
  hinge_def.connected_body = Ref<Rigidbody>(anchor.get_component<Rigidbody>());
  // The arm is 2 long and centred on (1, 0), so its local anchor (-1, 0) is its left end, at the
  // world origin where the static body sits.
  hinge_def.anchor = {-1, 0};
  hinge_def.use_limits = true;
  hinge_def.lower_angle = -20.0f;
  hinge_def.upper_angle = 20.0f;
  hinge_def.break_force = 1e6f;
  auto& hinge = arm.add_component<HingeJoint>(hinge_def);
  h.frame(100);
  EXPECT_EQ(rec(arm).joint_breaks, 0);
  ASSERT_NE(arm.get_component<HingeJoint>(), nullptr);
  // Gravity swings the free right end down, which is a negative angle, until the lower limit stops
  // it. The tolerance leaves room for the limit giving way a little under load.
  EXPECT_NEAR(hinge.joint_angle(), -20.0f, 1.5f);
  expect_near(hinge.world_anchor(), {0, 0}, 0.02f);
}

TEST_F(World, MirroredHingeMirrorsItsLimits) {
  Object& root = h.create("root");
  root.set_local_scale({-1, 1});
  // The static body is not under the mirrored root; only the arm and its hinge are.
  Object& anchor = body("anchor", {0, 0}, BodyType::Static);
  Object& arm = h.create("arm", &root);
  arm.set_local_position({1, 0});  // world (-1, 0)
  arm.add_component<Rigidbody>();
  arm.add_component<BoxCollider>(Vec2{2, 0.2f});
  HingeJointDef hinge_def;
  hinge_def.connected_body = Ref<Rigidbody>(anchor.get_component<Rigidbody>());
  // Local (-1, 0) is mirrored to one unit right of the arm's centre at (-1, 0), so the hinge again
  // sits at the world origin.
  hinge_def.anchor = {-1, 0};
  hinge_def.use_limits = true;
  hinge_def.lower_angle = 0.0f;
  hinge_def.upper_angle = 30.0f;
  auto& hinge = arm.add_component<HingeJoint>(hinge_def);
  h.frame(100);
  // Unmirrored it would stop at 0; mirrored the range is [-30, 0] and the arm hangs to -... its
  // free end is on the left, so gravity turns it up to +0 and the mirrored upper bound holds it.
  auto* native = static_cast<b2RevoluteJoint*>(hinge.native());
  ASSERT_NE(native, nullptr);
  // Mirroring swaps the limits as well as negating them: new lower = -upper = -30 and new upper =
  // -lower = 0. Negating alone would leave the lower limit above the upper.
  EXPECT_NEAR(native->GetLowerLimit() * kRad2Deg, -30.0f, 1e-3f);
  EXPECT_NEAR(native->GetUpperLimit() * kRad2Deg, 0.0f, 1e-3f);
  expect_near(hinge.world_anchor(), {0, 0}, 0.02f);
}

TEST_F(World, TriggersReportEnterAndLeaveOnBothSides) {
  Object& zone = wall("zone", {0, 0}, {4, 1}, true);
  Object& ball = body("ball", {0, 3}, BodyType::Dynamic, {0.5f, 0.5f});
  // In 2.4 s the ball falls far below the zone, so it has both entered and left it by now.
  h.frame(120);
  auto* zone_col = zone.get_component<Collider>();
  auto* ball_col = ball.get_component<Collider>();
  ASSERT_EQ(rec(zone).trigger_enters.size(), 1u);
  ASSERT_EQ(rec(zone).trigger_exits.size(), 1u);
  ASSERT_EQ(rec(ball).trigger_enters.size(), 1u);
  ASSERT_EQ(rec(ball).trigger_exits.size(), 1u);
  // Each side is handed the other's collider, not its own.
  EXPECT_EQ(rec(zone).trigger_enters[0], ball_col);
  EXPECT_EQ(rec(ball).trigger_enters[0], zone_col);
  EXPECT_EQ(rec(ball).collision_enters, 0);
  EXPECT_LT(ball.position().y, -1.0f);  // fell through
}

TEST_F(World, ContactReportsTheRelativeVelocityAtFirstTouch) {
  Object& ground = wall("ground", {0, 0}, {10, 1});
  Object& box = body("box", {0, 1.6f}, BodyType::Dynamic, {1, 1}, 0.0f);
  // The box's underside starts at 1.1 and the ground's top is at 0.5. At 5 units a second the gap
  // of 0.6 closes in about 6 steps of 0.1, and with no gravity the speed is still exactly 5 at the
  // touch.
  box.get_component<Rigidbody>()->set_velocity({0, -5});
  h.frame(10);
  ASSERT_EQ(rec(box).collision_enters, 1);
  ASSERT_EQ(rec(ground).collision_enters, 1);
  const Collision& seen_by_box = rec(box).last_enter;
  // The ground stands still, so the box sees 0 - (-5) = 5. The value is the speed before the
  // contact stops the box; taken after the solver it would be near 0.
  EXPECT_NEAR(seen_by_box.relative_velocity.y, 5.0f, 1e-3f);  // other minus own
  EXPECT_NEAR(seen_by_box.relative_velocity.x, 0.0f, 1e-3f);
  EXPECT_EQ(seen_by_box.object, &ground);
  EXPECT_GE(seen_by_box.contact_count, 1);
  EXPECT_NEAR(seen_by_box.contacts[0].point.y, 0.5f, 0.05f);
  EXPECT_GT(seen_by_box.contacts[0].normal.y, 0.9f);  // pushes the box up
  EXPECT_NEAR(rec(ground).last_enter.relative_velocity.y, -5.0f, 1e-3f);
  // Each side learns of the other's body; the ground has no Rigidbody of its own to report.
  EXPECT_EQ(rec(ground).last_enter.rigidbody, box.get_component<Rigidbody>());
}

TEST_F(World, CollisionEventsReachTheBodyObjectOfAChildCollider) {
  wall("ground", {0, 0}, {10, 1});
  Object& root = h.create("root");
  root.set_position({0, 2});
  // The root has a body but no collider. The foot below it has a collider but no body, so its
  // shape becomes part of the root's body.
  root.add_component<Rigidbody>();
  auto& root_rec = root.add_component<Recorder>(nullptr, "root");
  Object& foot = h.create("foot", &root);
  foot.set_local_position({0, -0.5f});
  foot.add_component<BoxCollider>(Vec2{1, 0.2f});
  auto& foot_rec = foot.add_component<Recorder>(nullptr, "foot");
  h.frame(60);
  EXPECT_EQ(foot.get_component<Collider>()->attached_rigidbody(), root.get_component<Rigidbody>());
  // One landing is reported once to the object with the body and once to the object with the
  // collider, so a script may sit on either.
  EXPECT_EQ(root_rec.collision_enters, 1);
  EXPECT_EQ(foot_rec.collision_enters, 1);
}

TEST_F(World, RayReturnsTheFirstOfTwoCollidersWithItsPoint) {
  Object& near_box = wall("near", {3, 0}, {1, 1});
  wall("far", {6, 0}, {1, 1});
  RaycastHit hit = h.runtime().physics().raycast({0, 0}, {1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object, &near_box);
  // The near box is 1 wide around x = 3, so its left face is at 2.5, and the normal points back
  // towards the start of the ray.
  expect_near(hit.point, {2.5f, 0});
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  // Rays skip the ignore-raycast layer, triggers and switched-off colliders.
  near_box.layer = kIgnoreRaycastLayer;
  // Each check below hides the near box in one way only and expects the ray to go on to the far
  // one. No frame runs in between, so the change must count for queries at once.
  EXPECT_EQ(h.runtime().physics().raycast({0, 0}, {1, 0}, 20.0f).object->name, "far");
  near_box.layer = 0;
  near_box.get_component<Collider>()->set_trigger(true);
  EXPECT_EQ(h.runtime().physics().raycast({0, 0}, {1, 0}, 20.0f).object->name, "far");
  h.scene().find("far")->set_active(false);
  EXPECT_FALSE(h.runtime().physics().raycast({0, 0}, {1, 0}, 20.0f));
  EXPECT_FALSE(h.runtime().physics().raycast({0, 0}, {0, 0}, 20.0f));  // no direction
  EXPECT_FALSE(h.runtime().physics().raycast({0, 0}, {1, 0}, 2.0f));   // too short
}

TEST_F(World, IgnoredPairPassesThroughAndCollidesAgainWhenRestored) {
  Object& ground = wall("ground", {0, 0}, {10, 1});
  Object& box = body("box", {0, 2}, BodyType::Dynamic);
  auto& physics = h.runtime().physics();
  physics.ignore_collision(*box.get_component<Collider>(), *ground.get_component<Collider>());
  // Asked with the two colliders in the opposite order: ignoring belongs to the pair, not to the
  // one named first.
  EXPECT_TRUE(
      physics.is_ignoring(*ground.get_component<Collider>(), *box.get_component<Collider>()));
  h.frame(60);
  EXPECT_LT(box.position().y, -0.5f);
  EXPECT_EQ(rec(box).collision_enters, 0);

  // A second box shows that only the one pair is ignored and the ground is still solid for others.
  // It rests at 0.5 for the ground's half height plus 0.5 for its own.
  Object& box2 = body("box2", {3, 2}, BodyType::Dynamic);
  h.frame(60);
  EXPECT_NEAR(box2.position().y, 1.0f, 0.05f);  // rests on the ground
  physics.ignore_collision(*box2.get_component<Collider>(), *ground.get_component<Collider>());
  h.frame(30);  // already touching: Refilter lets it go
  EXPECT_LT(box2.position().y, 0.5f);
  // Ignoring a pair that already touches ends the contact, and that end is reported like any
  // other, once.
  EXPECT_EQ(rec(box2).collision_exits, 1);
}

TEST_F(World, MirroredParentMirrorsAChildCollider) {
  // An L-ish triangle that only fills the right-hand side of its object.
  std::vector<Vec2> tri{{0, 0}, {2, 0}, {0, 1}};
  Object& root = h.create("root");
  root.set_local_scale({-1, 1});
  Object& part = h.create("part", &root);
  part.add_component<PolygonCollider>(tri);
  auto& physics = h.runtime().physics();
  // Local (1.5, 0.1) lies under the slanted edge, which is at 0.25 there, so it is inside;
  // mirrored it becomes (-1.5, 0.1). The collider can be queried before any frame has run.
  EXPECT_NE(physics.overlap_point({-1.5f, 0.1f}), nullptr);
  EXPECT_EQ(physics.overlap_point({1.5f, 0.1f}), nullptr);
  Bounds b = part.get_component<Collider>()->bounds();
  expect_near(b.min, {-2, 0});
  expect_near(b.max, {0, 1});

  // Mirroring later rebuilds the fixture at the next step.
  root.set_local_scale({1, 1});
  h.frame();
  EXPECT_NE(physics.overlap_point({1.5f, 0.1f}), nullptr);
  EXPECT_EQ(physics.overlap_point({-1.5f, 0.1f}), nullptr);
}

TEST_F(World, MirroredBodyKeepsItsAngleAndMirrorsItsShape) {
  std::vector<Vec2> tri{{0, 0}, {2, 0}, {0, 1}};
  Object& root = h.create("root");
  root.set_local_scale({-1, 1});
  root.set_position({0, 5});
  Object& seg = h.create("seg", &root);
  seg.set_local_rotation(10.0f);
  // The body sits on the child, so its pose has to be worked out from a world transform that
  // contains the mirror.
  seg.add_component<Rigidbody>(RigidbodyDef{BodyType::Kinematic});
  seg.add_component<PolygonCollider>(tri);
  auto& rb = *seg.get_component<Rigidbody>();
  // The picture turns the other way under a mirror; the body angle follows the picture.
  EXPECT_NEAR(rb.rotation(), -10.0f, 1e-3f);
  // Turned by 10 degrees the tip is at about (1.97, 0.35) from the object, and the mirror flips x,
  // giving about -1.97.
  Vec2 tip = seg.transform_point({2, 0});
  EXPECT_LT(tip.x, -1.9f);
  EXPECT_NE(h.runtime().physics().overlap_point(seg.transform_point({0.5f, 0.2f})), nullptr);
  // The speed counts in the body's own sense, not the mirrored one: -10 + 90 * 0.2 = 8 degrees.
  rb.set_angular_velocity(90.0f);
  h.frame(10);  // 0.2 s
  EXPECT_NEAR(rb.rotation(), 8.0f, 0.1f);
  EXPECT_NEAR(seg.rotation(), 8.0f, 0.1f);
  // Object and body still agree on where the shape is.
  EXPECT_NE(h.runtime().physics().overlap_point(seg.transform_point({1.5f, 0.2f})), nullptr);
}

TEST_F(World, MovingAParentMovesTheBodiesUnderIt) {
  Object& root = h.create("root");
  Object& kin = h.create("kin", &root);
  kin.set_local_position({1, 0});
  kin.add_component<Rigidbody>(RigidbodyDef{BodyType::Kinematic});
  kin.add_component<BoxCollider>(Vec2{0.5f, 0.5f});
  Object& dyn = h.create("dyn", &root);
  dyn.set_local_position({-1, 0});
  RigidbodyDef def;
  def.gravity_scale = 0.0f;
  dyn.add_component<Rigidbody>(def);
  dyn.add_component<BoxCollider>(Vec2{0.5f, 0.5f});
  // One frame first, so the bodies are already live when the parent moves.
  h.frame();
  root.set_position({5, 3});
  root.set_rotation(90.0f);
  h.frame();
  // A quarter turn takes (1, 0) to (0, 1) and (-1, 0) to (0, -1); adding the root's new place (5,
  // 3) gives (5, 4) and (5, 2). The dynamic body has no gravity, so it lands there exactly.
  expect_near(kin.get_component<Rigidbody>()->position(), {5, 4});
  expect_near(dyn.get_component<Rigidbody>()->position(), {5, 2});
  EXPECT_NEAR(kin.get_component<Rigidbody>()->rotation(), 90.0f, 1e-3f);
  // The shape must have moved with the body, not just the pose that the body reports.
  EXPECT_NE(h.runtime().physics().overlap_point({5, 4}), nullptr);
}

TEST_F(World, KinematicChildFollowsADynamicParent) {
  wall("ground", {0, -5}, {20, 1});
  Object& limb = body("limb", {0, 0}, BodyType::Dynamic);
  Object& blade = h.create("blade", &limb);
  blade.set_local_position({0, 1});
  blade.add_component<Rigidbody>(RigidbodyDef{BodyType::Kinematic});
  ColliderDef trig;
  trig.trigger = true;
  blade.add_component<BoxCollider>(Vec2{0.2f, 1}, Vec2{}, trig);
  h.frame(30);
  Vec2 limb_pos = limb.position();
  EXPECT_LT(limb_pos.y, -1.0f);
  // One step behind at most.
  EXPECT_NEAR(blade.get_component<Rigidbody>()->position().y, limb_pos.y + 1.0f, 0.25f);
  EXPECT_NEAR(blade.position().y, limb_pos.y + 1.0f, 1e-3f);
}

// The body above comes after the child's: steps that write no transform must still carry
// the child along with the parent's write-backs.
TEST_F(World, KinematicChildFollowsAParentThatGetsItsBodyLater) {
  wall("ground", {0, -5}, {20, 1});
  Object& limb = h.create("limb");
  Object& blade = h.create("blade", &limb);
  blade.set_local_position({0, 1});
  blade.add_component<Rigidbody>(RigidbodyDef{BodyType::Kinematic});
  blade.add_component<BoxCollider>(Vec2{0.2f, 1});
  // Lets the blade's body run for a few steps while nothing above it is simulated.
  h.frame(3);
  limb.add_component<Rigidbody>(RigidbodyDef{});
  limb.add_component<BoxCollider>(Vec2{1, 1});
  h.frame(30);
  Vec2 limb_pos = limb.position();
  EXPECT_LT(limb_pos.y, -1.0f);
  EXPECT_NEAR(blade.get_component<Rigidbody>()->position().y, limb_pos.y + 1.0f, 0.25f);
  EXPECT_NEAR(blade.position().y, limb_pos.y + 1.0f, 1e-3f);
}

TEST_F(World, FreezeConstraintsHoldTheBody) {
  Object& all = body("all", {0, 0}, BodyType::Dynamic);
  all.get_component<Rigidbody>()->set_constraints(kFreezeAll);
  Object& x_only = body("x", {3, 0}, BodyType::Dynamic);
  // Flags are combined with |. Freezing X must cancel the speed set on the next line, while Y
  // stays free to fall.
  x_only.get_component<Rigidbody>()->set_constraints(kFreezePositionX | kFreezeRotation);
  x_only.get_component<Rigidbody>()->set_velocity({4, 0});
  Object& y_only = body("y", {6, 0}, BodyType::Dynamic);
  y_only.get_component<Rigidbody>()->set_constraints(kFreezePositionY);
  // Both pushes act on axes left free, so this body should slide and turn without falling.
  y_only.get_component<Rigidbody>()->add_force({50, 0}, ForceMode::Impulse);
  y_only.get_component<Rigidbody>()->add_torque(5, ForceMode::Impulse);
  h.frame(30);
  expect_near(all.position(), {0, 0});
  EXPECT_NEAR(x_only.position().x, 3.0f, 1e-4f);
  EXPECT_LT(x_only.position().y, -0.5f);
  EXPECT_NEAR(x_only.rotation(), 0.0f, 1e-4f);
  EXPECT_NEAR(y_only.position().y, 0.0f, 1e-4f);
  EXPECT_GT(y_only.position().x, 7.0f);
  EXPECT_GT(std::fabs(y_only.rotation()), 1.0f);
  // Unfreezing lets it fall.
  all.get_component<Rigidbody>()->set_constraints(kFreezeNone);
  h.frame(20);
  EXPECT_LT(all.position().y, -0.3f);
}

TEST_F(World, FrozenSegmentHoldsTheRestOfTheChainThroughItsJoint) {
  Object& top = body("top", {0, 0}, BodyType::Dynamic);
  Object& low = body("low", {0, -1}, BodyType::Dynamic);
  HingeJointDef hinge_def;
  hinge_def.connected_body = Ref<Rigidbody>(top.get_component<Rigidbody>());
  hinge_def.anchor = {0, 0.5f};
  low.add_component<HingeJoint>(hinge_def);
  // Frozen after the hinge was added, so the joint has to go on working through the change.
  top.get_component<Rigidbody>()->set_constraints(kFreezeAll);
  h.frame(50);
  expect_near(top.position(), {0, 0});
  // The hinge is at (0, -0.5), half a unit above the lower body's centre, so hanging straight down
  // keeps that centre at -1.
  EXPECT_NEAR(low.position().y, -1.0f, 0.02f);
}

TEST_F(World, BodyMassIsTheGivenMassOverAllItsColliders) {
  Object& o = h.create("o");
  RigidbodyDef def;
  def.mass = 3.0f;
  auto& rb = o.add_component<Rigidbody>(def);
  // The two boxes have areas of 1 and 4, yet the mass is expected to be the given 3 in total.
  // Adding or removing a shape must change how the mass is spread, not its sum.
  o.add_component<BoxCollider>(Vec2{1, 1});
  Object& child = h.create("c", &o);
  child.set_local_position({2, 0});
  child.add_component<BoxCollider>(Vec2{2, 2});
  ASSERT_NE(rb.native(), nullptr);
  EXPECT_NEAR(rb.native()->GetMass(), 3.0f, 1e-4f);
  rb.set_mass(6.0f);
  EXPECT_NEAR(rb.native()->GetMass(), 6.0f, 1e-4f);
  // Box2D gives a kinematic body no mass, so the set mass has to be restored when it turns dynamic
  // again.
  rb.set_kinematic(true);
  rb.set_kinematic(false);
  EXPECT_NEAR(rb.native()->GetMass(), 6.0f, 1e-4f);
  child.get_component<BoxCollider>()->set_enabled(false);
  EXPECT_NEAR(rb.native()->GetMass(), 6.0f, 1e-4f);
  // One fixture left: the disabled collider has no shape in the body, and the remaining one
  // carries the full 6.
  EXPECT_EQ(rb.native()->GetFixtureList()->GetNext(), nullptr);
}

TEST_F(World, DeactivatedObjectLeavesTheWorldAndComesBack) {
  Object& o = body("o", {0, 0}, BodyType::Static);
  auto& physics = h.runtime().physics();
  EXPECT_NE(physics.overlap_point({0, 0}), nullptr);
  o.set_active(false);
  EXPECT_EQ(physics.overlap_point({0, 0}), nullptr);
  // An inactive object has no native body at all, so a pointer from native() must not be kept
  // across a deactivation.
  EXPECT_EQ(o.get_component<Rigidbody>()->native(), nullptr);
  o.set_active(true);
  EXPECT_NE(physics.overlap_point({0, 0}), nullptr);
  // Unlike set_active, destroying is checked only after a frame.
  destroy(o);
  h.frame();
  EXPECT_EQ(physics.overlap_point({0, 0}), nullptr);
  EXPECT_EQ(physics.native()->GetBodyCount(), 1);  // the world's own anchor
}

TEST_F(World, ConcavePathIsSplitIntoConvexParts) {
  // A "U": the notch in the middle is empty.
  std::vector<Vec2> u{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  Object& o = h.create("u");
  // Box2D polygons are convex. Taking the outline as one shape would fill the notch, so it has to
  // be cut up.
  o.add_component<PolygonCollider>(u);
  auto& physics = h.runtime().physics();
  EXPECT_NE(physics.overlap_point({0.5f, 1.5f}), nullptr);
  EXPECT_NE(physics.overlap_point({2.5f, 1.5f}), nullptr);
  EXPECT_NE(physics.overlap_point({1.5f, 0.5f}), nullptr);
  EXPECT_EQ(physics.overlap_point({1.5f, 1.5f}), nullptr);
  EXPECT_TRUE(o.get_component<Collider>()->overlap_point({0.5f, 1.5f}));
  EXPECT_FALSE(o.get_component<Collider>()->overlap_point({1.5f, 1.5f}));
  // The point is 0.2 above the notch's floor at y = 1 and 0.5 from either side wall, so the floor
  // is closest.
  expect_near(o.get_component<Collider>()->closest_point({1.5f, 1.2f}), {1.5f, 1.0f});
  // Degenerate paths make no fixture and no crash.
  o.get_component<PolygonCollider>()->set_path({{0, 0}, {1, 0}});
  o.get_component<PolygonCollider>()->set_path({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_EQ(physics.overlap_point({0.5f, 0.5f}), nullptr);
}

TEST_F(World, JointWithADestroyedConnectedBodyStaysLoose) {
  Object& top = body("top", {0, 0}, BodyType::Static);
  Object& low = body("low", {0, -1}, BodyType::Dynamic);
  HingeJointDef hinge_def;
  hinge_def.connected_body = Ref<Rigidbody>(top.get_component<Rigidbody>());
  hinge_def.anchor = {0, 0.5f};
  auto& hinge = low.add_component<HingeJoint>(hinge_def);
  h.frame();
  // Makes sure there was a joint at first; otherwise the null check below would prove nothing.
  ASSERT_NE(hinge.native(), nullptr);
  destroy(top);
  h.frame(30);
  // Rebuilding the joint as if no body had been named would attach it to the world and leave the
  // weight hanging in the air.
  EXPECT_EQ(hinge.native(), nullptr);
  EXPECT_LT(low.position().y, -1.5f);  // falls instead of hanging from the world
}

TEST_F(World, ComponentsReachingAnEmptyRefDoNothing) {
  Object& o = body("o", {0, 0}, BodyType::Dynamic);
  Ref<Rigidbody> rb(o.get_component<Rigidbody>());
  destroy(o);
  // The object is removed by the end of this frame, and the Ref turns empty with it.
  h.frame();
  ASSERT_FALSE(rb);
  // A game component guards every use; an empty Ref never yields a pointer.
  if (Rigidbody* r = rb.get()) r->add_force({1, 0});
  EXPECT_EQ(rb.get(), nullptr);
  h.frame();
}

TEST_F(World, SwitchingToTriggerEndsTheContactAndLetsTheBodyThrough) {
  Object& ground = wall("ground", {0, 0}, {10, 1});
  Object& box = body("box", {0, 1.2f}, BodyType::Dynamic);
  h.frame(40);
  ASSERT_EQ(rec(box).collision_enters, 1);
  // The box already rests on the ground. The switch must end that contact and start a trigger one,
  // so both objects hear of an enter even though they were overlapping before.
  ground.get_component<Collider>()->set_trigger(true);
  h.frame(40);
  EXPECT_EQ(rec(box).collision_exits, 1);
  EXPECT_EQ(rec(box).trigger_enters.size(), 1u);
  EXPECT_EQ(rec(ground).trigger_enters.size(), 1u);
  EXPECT_LT(box.position().y, -1.0f);
}

namespace {
// Drops 30 turned boxes in a heap and returns where they end up, in order of creation. The start
// depends on the index alone and each run has its own harness, so nothing carries over. For
// example, box 7 is in column 2 of row 1: x = 1.4 + 0.1 = 1.5, y = 3, turned by 49 degrees.
std::vector<Vec2> run_pile() {
  Harness h(1.0f / 60.0f);
  Object& ground = h.create("ground");
  ground.add_component<BoxCollider>(Vec2{20, 1});
  std::vector<Object*> boxes;
  for (int i = 0; i < 30; ++i) {
    Object& o = h.create("b");
    o.set_position({static_cast<float>(i % 5) * 0.7f + 0.1f * static_cast<float>(i / 5),
                    2.0f + static_cast<float>(i / 5)});
    o.set_rotation(static_cast<float>(i) * 7.0f);
    o.add_component<Rigidbody>();
    o.add_component<BoxCollider>(Vec2{0.6f, 0.6f});
    boxes.push_back(&o);
  }
  h.frame(240);
  std::vector<Vec2> out;
  for (Object* o : boxes) out.push_back(o->position());
  return out;
}
}  // namespace

TEST(Determinism, SameSceneSameFramesSameState) {
  std::vector<Vec2> a = run_pile();
  std::vector<Vec2> b = run_pile();
  ASSERT_EQ(a.size(), b.size());
  // Compared without a tolerance. In a heap the smallest difference in one contact spreads and
  // grows, so the runs must match exactly.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST_F(World, BodyReparentedUnderAMovingBodyKeepsItsPlaceAndFollows) {
  Object& limb = body("limb", {0, 5}, BodyType::Dynamic);
  Object& sword = body("sword", {2, 5}, BodyType::Dynamic, {1, 0.2f}, 0.0f);
  h.frame();
  Vec2 before = sword.position();
  sword.set_parent(&limb);  // keeps its place in the world
  auto& rb = *sword.get_component<Rigidbody>();
  // As a kinematic body the sword is carried by its new parent instead of moving by itself.
  rb.set_kinematic(true);
  sword.get_component<Collider>()->set_trigger(true);
  expect_near(sword.position(), before);
  h.frame(20);
  EXPECT_LT(limb.position().y, 4.5f);
  float offset = sword.position().x - limb.position().x;
  // The limb falls while the sword had no gravity, so an offset that stays small shows that the
  // sword is being carried.
  EXPECT_NEAR(sword.position().y - limb.position().y, 0.0f, 0.25f);
  EXPECT_NEAR(offset, 2.0f, 0.05f);
  EXPECT_NEAR(rb.position().y, sword.position().y, 0.25f);
}

namespace {

// Lets native anchors go through the same expect_near as the engine's vectors.
Vec2 v2(b2Vec2 v) {
  return {v.x, v.y};
}

// An arm hinged to a static anchor under a root that may be mirrored.
struct Arm {
  // Plain pointers without ownership, usable only while the harness that made the objects is
  // alive.
  Object* root;
  Object* arm;
  HingeJoint* hinge;
};

// The root is mirrored before anything is put under it, so the bodies and the joint are made
// mirrored from the start. The arm begins off the horizontal, at 10 degrees, which gives the joint
// an angle whose sign a mirror must flip; at 0 a mistake there would not show.
Arm make_arm(Harness& h, bool mirrored) {
  Object& root = h.create("root");
  if (mirrored) root.set_local_scale({-1, 1});
  Object& anchor = h.create("anchor", &root);
  anchor.add_component<Rigidbody>(RigidbodyDef{BodyType::Static});
  anchor.add_component<BoxCollider>(Vec2{0.2f, 0.2f});
  Object& arm = h.create("arm", &root);
  arm.set_local_position({1, 0.5f});
  arm.set_local_rotation(10.0f);
  // Without gravity the arm stays near its starting pose, so both scenes can be compared directly.
  arm.add_component<Rigidbody>(RigidbodyDef{.gravity_scale = 0.0f});
  arm.add_component<BoxCollider>(Vec2{2, 0.2f});
  HingeJointDef hinge_def;
  hinge_def.connected_body = Ref<Rigidbody>(anchor.get_component<Rigidbody>());
  hinge_def.anchor = {-1, 0};
  hinge_def.use_limits = true;
  hinge_def.lower_angle = -10.0f;
  hinge_def.upper_angle = 40.0f;
  auto& hinge = arm.add_component<HingeJoint>(hinge_def);
  return {&root, &arm, &hinge};
}

}  // namespace

// Builds the same arm twice, once mirrored from the start and once mirrored after a frame, and
// expects the native joints to agree. Both run for two frames before they are compared.
TEST(LiveMirror, MirroringALiveBodyGivesTheJointOfOneMadeMirrored) {
  Harness made(0.02f);
  Arm a = make_arm(made, true);
  made.frame(2);
  Harness live(0.02f);
  Arm b = make_arm(live, false);
  live.frame(1);
  b.root->set_local_scale({-1, 1});
  live.frame(1);
  auto* na = static_cast<b2RevoluteJoint*>(a.hinge->native());
  auto* nb = static_cast<b2RevoluteJoint*>(b.hinge->native());
  ASSERT_NE(na, nullptr);
  ASSERT_NE(nb, nullptr);
  EXPECT_NEAR(nb->GetLowerLimit(), na->GetLowerLimit(), 1e-5f);
  EXPECT_NEAR(nb->GetUpperLimit(), na->GetUpperLimit(), 1e-5f);
  EXPECT_NEAR(nb->GetReferenceAngle(), na->GetReferenceAngle(), 1e-4f);
  expect_near(v2(nb->GetLocalAnchorA()), v2(na->GetLocalAnchorA()), 1e-4f);
  expect_near(v2(nb->GetLocalAnchorB()), v2(na->GetLocalAnchorB()), 1e-4f);
  expect_near(b.hinge->world_anchor(), a.hinge->world_anchor(), 1e-3f);
  EXPECT_NEAR(b.hinge->joint_angle(), a.hinge->joint_angle(), 0.1f);
  // And back: the limits are the unmirrored ones again.
  b.root->set_local_scale({1, 1});
  live.frame(1);
  // Fetched again, because a change of scale may replace the native joint and leave the old
  // pointer dangling.
  nb = static_cast<b2RevoluteJoint*>(b.hinge->native());
  ASSERT_NE(nb, nullptr);
  EXPECT_NEAR(nb->GetLowerLimit() * kRad2Deg, -10.0f, 1e-3f);
  EXPECT_NEAR(nb->GetUpperLimit() * kRad2Deg, 40.0f, 1e-3f);
}

TEST_F(World, HingeLimitsAndMotorTakeEffectOnALiveJoint) {
  Object& anchor = body("anchor", {0, 0}, BodyType::Static);
  Object& arm = body("arm", {1, 0}, BodyType::Dynamic, {2, 0.2f}, 0.0f);
  HingeJointDef hinge_def;
  hinge_def.connected_body = Ref<Rigidbody>(anchor.get_component<Rigidbody>());
  hinge_def.anchor = {-1, 0};
  auto& hinge = arm.add_component<HingeJoint>(hinge_def);
  // The joint must exist before the setters are called; this test is about changing a live one,
  // not about its description.
  h.frame(2);
  ASSERT_NE(hinge.native(), nullptr);
  hinge.set_limits(true, -5.0f, 15.0f);
  hinge.set_motor(true, 90.0f, 1000.0f);
  // At 90 degrees a second for 1.2 s the motor would turn the arm 108 degrees, so only the limit
  // can hold it at 15.
  h.frame(60);
  EXPECT_NEAR(hinge.joint_angle(), 15.0f, 1.0f);  // the motor drove it into the upper limit
  hinge.set_motor(true, -90.0f, 1000.0f);
  h.frame(60);
  EXPECT_NEAR(hinge.joint_angle(), -5.0f, 1.0f);
}

TEST_F(World, InternalRebuildsSendNoEventsForContactsThatPersist) {
  Object& ground = wall("ground", {0, 0}, {10, 1});
  Object& box = body("box", {0, 1.0f}, BodyType::Dynamic);
  // Covers y from -0.5 to 2.5, so the resting box lies well inside and should stay in contact
  // through all the steps below.
  Object& sensor = wall("sensor", {0, 1.0f}, {3, 3}, true);
  h.frame(40);
  ASSERT_EQ(rec(box).collision_enters, 1);
  ASSERT_EQ(rec(box).trigger_enters.size(), 1u);
  auto* rb = box.get_component<Rigidbody>();
  auto* col = box.get_component<Collider>();
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  // The steps run in this order on the same box and build on each other. The trigger switch has to
  // come last, since it takes away the ground contact that the earlier steps check.
  const Step steps[] = {
      {"freeze", [&] { rb->set_constraints(kFreezeAll); }},
      {"unfreeze", [&] { rb->set_constraints(kFreezeNone); }},
      {"mirror",
       [&] {
         box.set_local_scale({-1, 1});
       }},
      {"rescale the same",
       [&] {
         box.set_local_scale({1, 1});
       }},
      {"kinematic and back",
       [&] {
         rb->set_kinematic(true);
         rb->set_kinematic(false);
       }},
      // The box against the sensor stays a trigger contact whatever the box is.
      {"trigger switch", [&] { col->set_trigger(true); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    // Even as a trigger the box falls only about 0.2 in these 0.2 s, so it is still inside the
    // sensor and no exit is due.
    h.frame(10);
    EXPECT_EQ(rec(sensor).trigger_enters.size(), 1u);
    EXPECT_EQ(rec(sensor).trigger_exits.size(), 0u);
    // Once the box is a trigger its collision with the ground has rightly ended, so the counts
    // below apply only before that.
    if (!col->is_trigger()) {
      EXPECT_EQ(rec(box).collision_enters, 1);
      EXPECT_EQ(rec(box).collision_exits, 0);
      EXPECT_EQ(rec(ground).collision_exits, 0);
    }
  }
  // A contact that really ends still says so: the box falls through as a trigger.
  h.frame(60);
  EXPECT_EQ(rec(box).collision_exits, 1);
  EXPECT_LT(box.position().y, -1.0f);
}

TEST_F(World, DraggingAFrozenBodyLeavesItWhereItIs) {
  Object& o = body("o", {0, 0}, BodyType::Dynamic, {1, 1}, 0.0f);
  auto* rb = o.get_component<Rigidbody>();
  struct Case {
    std::uint32_t freeze;
    Vec2 expect;
  };
  // The expected place is the drag target (2, 2) with 0 on each frozen axis.
  const Case cases[] = {
      {kFreezeAll, {0, 0}},       {kFreezePosition, {0, 0}}, {kFreezePositionX, {0, 2}},
      {kFreezePositionY, {2, 0}}, {kFreezeNone, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freeze);
    // All cases share one body. It has to be unfrozen before it is sent back to the origin, or the
    // freeze of the previous case would hold it where it was.
    rb->set_constraints(kFreezeNone);
    rb->move_position({0, 0});
    h.frame();
    rb->set_constraints(c.freeze);
    // Clears any speed left by the way back, so that only the drag can move the body.
    rb->set_velocity({});
    for (int i = 0; i < 5; ++i) {
      rb->move_position({2, 2});
      h.frame();
    }
    expect_near(o.position(), c.expect, 0.01f);
  }
}

TEST_F(World, ASharedNegativeGroupPassesThroughAndOtherGroupsStillCollide) {
  auto& physics = h.runtime().physics();
  // Each call must give a new negative number. Box2D never lets two shapes with the same negative
  // group collide, while different groups fall back to the normal filter.
  int g1 = physics.new_self_group(), g2 = physics.new_self_group();
  EXPECT_LT(g1, 0);
  EXPECT_NE(g1, g2);
  Object& ground = wall("ground", {0, 0}, {10, 1});
  Object& same = body("same", {-2, 2}, BodyType::Dynamic);
  Object& other = body("other", {2, 2}, BodyType::Dynamic);
  Collider* gc = ground.get_component<Collider>();
  gc->set_group(g1);
  same.get_component<Collider>()->set_group(g1);
  other.get_component<Collider>()->set_group(g2);
  // The query takes groups into account as well, as no pair was named to ignore_collision here.
  EXPECT_TRUE(physics.is_ignoring(*gc, *same.get_component<Collider>()));
  EXPECT_FALSE(physics.is_ignoring(*gc, *other.get_component<Collider>()));
  h.frame(60);
  EXPECT_LT(same.position().y, -0.5f);
  EXPECT_NEAR(other.position().y, 1.0f, 0.05f);
  // Leaving the group on a live collider lets a touching pair apart at once, and back.
  other.get_component<Collider>()->set_group(g1);
  h.frame(30);
  EXPECT_LT(other.position().y, 0.5f);
  EXPECT_EQ(rec(other).collision_exits, 1);
}

TEST_F(World, BreakLimitsSetOnALiveJointCount) {
  struct Case {
    const char* name;
    float force, torque;
    bool breaks;
  };
  const Case cases[] = {
      {"force below the pull", 50.0f, kInf, true},  // gravity pulls ~98 N
      {"force above the pull", 500.0f, kInf, false},
      {"negative force: at once", -1.0f, kInf, true},
      {"not a number: never", std::nanf(""), kInf, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& o = body(c.name, {0, 0}, BodyType::Dynamic);
    o.get_component<Rigidbody>()->set_mass(10.0f);
    HingeJointDef hinge_def;
    hinge_def.anchor = {0, 0.5f};
    auto& hinge = o.add_component<HingeJoint>(hinge_def);
    // Runs with the default infinite limits first, so a break can only come from the limits set
    // below.
    h.frame(2);
    ASSERT_EQ(rec(o).joint_breaks, 0);
    hinge.set_break_limits(c.force, c.torque);
    h.frame(2);
    EXPECT_EQ(rec(o).joint_breaks, c.breaks ? 1 : 0);
    // The cases share one world and start at the same place, so the old body must be gone before
    // the next is made; the frame after this completes the removal.
    destroy(o);
    h.frame();
  }
}
