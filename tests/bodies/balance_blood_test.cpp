// Balance, the splat controller, the wall splat and the health bar.
#include <cmath>

#include "bodies/Blood_Splat.h"
#include "bodies/health_bar_controller.h"
#include "bodies_fixture.h"
#include "engine/render/sprite.h"

using engine::Vec2;

TEST(BalanceTurn, ShortestSignedTurn) {
  struct Case {
    float from, to, turn;
  };
  // Turns fall above -180 and up to 180: an exact half turn stays positive, while 181 becomes
  // -179. Whole turns drop out, so 0 to 540 is 180 and 720 to 10 is 10.
  const Case cases[] = {
      {-170, 170, -20}, {170, -170, 20}, {0, 90, 90}, {0, -90, -90}, {0, 180, 180},
      {0, 540, 180},    {720, 10, 10},   {10, 10, 0}, {-30, 330, 0}, {0, 181, -179},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Balance::shortest_turn(c.from, c.to), c.turn, 1e-3f) << c.from << " -> " << c.to;
}

class BalanceStep : public ::testing::Test {
 public:
  // One frame is one 0.02 s step, which makes the fraction closed per step force * 0.02: force 50
  // gives 1 and force 25 gives 0.5.
  engine::testing::Harness h{0.02f};
  int count = 0;

  Balance& segment(float rotation, float target, float force) {
    engine::Object& o = h.create("segment");
    // Segments stand 2 units apart so that their 0.2 wide boxes never touch and disturb each
    // other's rotation.
    o.set_position({2.0f * static_cast<float>(count++), 0.0f});
    o.set_rotation(rotation);
    engine::RigidbodyDef def;
    // Without gravity or damping, any change in rotation comes from the balance or from a velocity
    // the test sets.
    def.gravity_scale = 0.0f;
    def.angular_damping = 0.0f;
    o.add_component<engine::Rigidbody>(def);
    o.add_component<engine::BoxCollider>(Vec2{0.2f, 0.6f});
    auto& b = o.add_component<Balance>();
    b.targetRotation = target;
    b.force = force;
    return b;
  }
};

TEST_F(BalanceStep, TurnsThroughTheShortWayAndClosesItsFraction) {
  Balance& snap = segment(-170.0f, 170.0f, 50.0f);  // s = 1
  Balance& half = segment(0.0f, 90.0f, 25.0f);      // s = 0.5
  h.frame();
  float r = snap.rb->rotation();
  // The short way from -170 is 20 degrees down to -190, which is the same angle as 170; the
  // remainder compares them modulo a full turn.
  EXPECT_NEAR(std::remainder(r - 170.0f, 360.0f), 0.0f, 0.05f);
  EXPECT_LT(r, -170.0f + 1e-3f);  // went down through -180, not up through 0
  EXPECT_NEAR(half.rb->rotation(), 45.0f, 0.05f);
  h.frame();
  // Half of the remaining 45 degrees is closed in the second step: 45 + 22.5 = 67.5.
  EXPECT_NEAR(half.rb->rotation(), 67.5f, 0.05f);
  EXPECT_NEAR(half.rb->angular_velocity(), 0.0f, 0.05f);  // the move leaves no spin behind
}

TEST_F(BalanceStep, RemovedBalanceLeavesTheSegmentFree) {
  Balance& b = segment(0.0f, 90.0f, 50.0f);
  h.frame();
  engine::Rigidbody* rb = b.rb.get();
  ASSERT_NE(rb, nullptr);
  engine::destroy(b);
  h.frame();
  // The first step brought the segment to 90. At 30 degrees per second, five steps add about 3
  // degrees, so passing 92 shows that nothing pulls it back.
  rb->set_angular_velocity(30.0f);
  h.frame(5);
  EXPECT_GT(rb->rotation(), 92.0f);
}

TEST_F(BalanceStep, NewTargetsTakeEffectAndADisabledBalanceLetsGo) {
  Balance& b = segment(0.0f, 0.0f, 50.0f);  // s = 1: reaches each target in a step
  h.frame();
  b.set_target(60.0f);
  h.frame();
  EXPECT_NEAR(b.rb->rotation(), 60.0f, 0.05f);
  b.set_enabled(false);
  // The target is changed while the balance is off: it must not act yet, but has to be in force
  // once the balance is enabled again.
  b.set_target(0.0f);
  b.rb->set_angular_velocity(30.0f);
  h.frame(5);
  // Free turning adds about 3 degrees to the 60 reached before.
  EXPECT_GT(b.rb->rotation(), 62.0f);  // free: keeps turning on its own
  b.set_enabled(true);
  EXPECT_TRUE(b.rb->holds_rotation());
  h.frame();
  EXPECT_NEAR(b.rb->rotation(), 0.0f, 0.05f);
  // An explicit turn in the same step wins over the balance.
  b.rb->move_rotation(10.0f);
  // The balance still aims at 0 with a full fraction, so ending at 10 means its own turn was left
  // out for this step.
  h.frame();
  EXPECT_NEAR(b.rb->rotation(), 10.0f, 0.05f);
  EXPECT_NEAR(b.rb->angular_velocity(), 0.0f, 0.05f);
}

class SplatController : public ::testing::Test {
 public:
  engine::testing::Harness h{0.02f};
  engine::Object* segment = nullptr;

  // Builds a hidden holder with hidden splats at local y 0, 1, 2 and so on, so that a hit's y
  // decides which one is nearest. The holder starts inactive to let tests see the first hit switch
  // it on.
  Joint_Splat_Controller& make(int count) {
    segment = &h.create("segment");
    engine::Object& holder = h.create("Splats", segment);
    auto& c = holder.add_component<Joint_Splat_Controller>();
    for (int i = 0; i < count; ++i) {
      engine::Object& s = h.create("splat", &holder);
      s.set_local_position({0.0f, static_cast<float>(i)});
      s.set_active(false);
      c.splats.emplace_back(&s);
    }
    holder.set_active(false);
    return c;
  }
  static int shown(const Joint_Splat_Controller& c) {
    int n = 0;
    for (const auto& s : c.splats) n += s->active_self();
    return n;
  }
};

TEST_F(SplatController, ThreeSplatsDrenchOnTheThirdHit) {
  Joint_Splat_Controller& c = make(3);
  EXPECT_FALSE(c.object().active_self());
  // The hit at 2.2 lies 0.2, 1.2 and 2.2 away from splats 2, 1 and 0, so repeated hits show them
  // in that order. The answer turns true with the hit that shows the last one.
  EXPECT_FALSE(c.Apply_Splat({0.0f, 2.2f}));
  EXPECT_TRUE(c.object().active_self());
  EXPECT_TRUE(c.splats[2]->active_self());  // the nearest first
  EXPECT_FALSE(c.Apply_Splat({0.0f, 2.2f}));
  EXPECT_TRUE(c.splats[1]->active_self());
  EXPECT_TRUE(c.Apply_Splat({0.0f, 2.2f}));
  EXPECT_EQ(shown(c), 3);
  EXPECT_EQ(c.active_count, 3);
  EXPECT_TRUE(c.Apply_Splat({0.0f, 0.0f}));  // a fourth shows nothing more
  EXPECT_EQ(c.active_count, 3);
}

TEST_F(SplatController, EqualDistancesPickTheFirst) {
  Joint_Splat_Controller& c = make(3);
  // Both splats are 0.5 away; the tie goes to the lower index.
  c.Apply_Splat({0.0f, 0.5f});  // between splat 0 and splat 1
  EXPECT_TRUE(c.splats[0]->active_self());
  EXPECT_FALSE(c.splats[1]->active_self());
}

TEST_F(SplatController, FullyBloodShowsAllAndLaterSplatsAnswerTrue) {
  Joint_Splat_Controller& c = make(4);
  c.Apply_Splat({0.0f, 0.0f});
  c.fully_Blood();
  EXPECT_EQ(shown(c), 4);
  EXPECT_TRUE(c.is_Full_Blood);
  // Drenching shows every splat without counting them as hits, so the count stays at the single
  // earlier one.
  EXPECT_EQ(c.active_count, 1);
  EXPECT_TRUE(c.Apply_Splat({0.0f, 0.0f}));
}

TEST_F(SplatController, NoSplatsDrenchesAtOnce) {
  Joint_Splat_Controller& c = make(0);
  // With nothing left to show, the very first hit already counts as drenched.
  EXPECT_TRUE(c.Apply_Splat({0.0f, 0.0f}));
  EXPECT_TRUE(c.is_Full_Blood);
}

TEST_F(SplatController, SpotsAreMadeOnlyWhenAHitShowsThem) {
  Joint_Splat_Controller& c = make(1);  // one made splat at y 0
  // Spots are only descriptions at y 1, 2 and 3. They count towards splat_total but have no child
  // object yet, hence 4 in total with one child.
  for (int i = 1; i <= 3; ++i)
    c.spots.push_back({{0.0f, static_cast<float>(i)}, {0.2f, 0.2f}, {}, 7});
  EXPECT_EQ(c.object().child_count(), 1);
  EXPECT_EQ(c.splat_total(), 4);
  // The nearest is a spot: it is made, shown, with its look.
  EXPECT_FALSE(c.Apply_Splat({0.0f, 2.9f}));
  ASSERT_EQ(c.object().child_count(), 2);
  engine::Object* made = c.object().child(1);
  // The parent chain matters here: the made splat is visible only because the hit also activated
  // the holder.
  EXPECT_TRUE(made->active_in_hierarchy());
  EXPECT_NEAR(made->position().y, 3.0f, 1e-4f);
  auto* sprite = made->get_component<engine::Sprite>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->order, 7);
  // The same spot is not made twice; the made splat still comes first where it is nearest.
  EXPECT_FALSE(c.Apply_Splat({0.0f, 3.0f}));
  EXPECT_EQ(c.object().child_count(), 3);
  // From y -1 the existing splat is 1 away and the remaining spot at y 1 is 2 away, so the hit
  // shows the splat and makes no object.
  EXPECT_FALSE(c.Apply_Splat({0.0f, -1.0f}));
  EXPECT_TRUE(c.splats[0]->active_self());
  EXPECT_EQ(c.object().child_count(), 3);
  // Drenching makes the rest.
  c.fully_Blood();
  // Only the spot at y 1 was left to make; another hit afterwards must not add a child.
  EXPECT_EQ(c.object().child_count(), 4);
  EXPECT_TRUE(c.Apply_Splat({0.0f, 0.0f}));
  EXPECT_EQ(c.object().child_count(), 4);
}

TEST(WallSplat, PicksOneOfItsShapes) {
  engine::testing::Harness h(0.02f);
  std::vector<engine::Texture> shapes;
  for (int i = 0; i < 3; ++i) {
    auto t = std::make_shared<engine::TextureData>();
    t->name = "test_splat_" + std::to_string(i);
    engine::register_texture(t);
    shapes.push_back(engine::find_texture(t->name));
  }
  // Several splats are made because each may pick a different shape; whichever it is, the mask
  // must end up with one from the list.
  for (int i = 0; i < 10; ++i) {
    engine::Object& o = h.create("splat");
    auto& mask = o.add_component<engine::SpriteMask>();
    auto& s = o.add_component<Blood_Splat>();
    s.mask = &mask;
    s.splats = shapes;
    h.frame();
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), mask.texture), shapes.end());
  }
  engine::Object& bare = h.create("bare");
  bare.add_component<Blood_Splat>().splats = shapes;  // no mask: nothing to do
  h.frame();
}

// The gap travels 5 units, from 4 down to -1, for 10 points of blood, so one point moves it by
// 0.5. An ease of 0.1 s takes five steps of 0.02 s.
class HealthBar : public ::testing::Test {
 public:
  engine::testing::Harness h{0.02f};
  health_bar_controller* bar = nullptr;
  engine::Object* gap = nullptr;

  void SetUp() override {
    engine::Object& o = h.create("bar");
    bar = &o.add_component<health_bar_controller>();
    gap = &h.create("gap", &o);
    gap->set_local_position({4.0f, 0.5f});
    bar->MouvingGap = gap;
    bar->Full_X = 4.0f;
    bar->Empty_X = -1.0f;
    bar->GaPmove_Time = 0.1f;  // five steps
    bar->Set_blood_Gap(10);
  }
  float x() const { return gap->local_position().x; }
};

TEST_F(HealthBar, HitEasesLinearlyAndShowsTheBar) {
  bar->object().set_active(false);
  bar->Apply_Hit_Effect(2);  // 5 units * 2/10 = 1
  EXPECT_TRUE(bar->object().active_self());
  EXPECT_FLOAT_EQ(bar->endValue, 3.0f);
  // The first frame still shows the start value, so five steps of 0.2 need six frames to reach the
  // end and clear ease_Gap.
  const float expected[] = {4.0f, 3.8f, 3.6f, 3.4f, 3.2f, 3.0f};
  for (float e : expected) {
    h.frame();
    EXPECT_NEAR(x(), e, 1e-4f);
    EXPECT_FLOAT_EQ(gap->local_position().y, 0.5f);
  }
  EXPECT_FALSE(bar->ease_Gap);
}

TEST_F(HealthBar, SecondHitStartsFromWhereThePartStands) {
  bar->Apply_Hit_Effect(2);
  h.frame(3);  // 4.0, 3.8, 3.6
  bar->Apply_Hit_Effect(2);
  // The new ease takes the present 3.6 as its start and ends 1 unit lower, at 2.6. The unfinished
  // part of the first hit is dropped; continuing from its end value of 3.0 would give 2.0.
  EXPECT_NEAR(bar->startValue, 3.6f, 1e-4f);
  EXPECT_NEAR(bar->endValue, 2.6f, 1e-4f);
  h.frame(5);
  EXPECT_TRUE(bar->ease_Gap);  // lasts the whole GaPmove_Time again
  h.frame();
  EXPECT_NEAR(x(), 2.6f, 1e-4f);
  EXPECT_FALSE(bar->ease_Gap);
}

TEST_F(HealthBar, HealToFullOrMoreEndsExactlyAtFull) {
  // Seven points move the gap from 4 to 0.5, and healing three brings it back by 1.5 to 2.0.
  bar->Apply_Hit_Effect(7);
  h.frame(10);
  bar->Apply_Heal_Effect(3);
  h.frame(10);
  EXPECT_NEAR(x(), 2.0f, 1e-4f);
  // One hit first moves the gap off its full position, then the heal overshoots: from 1.5, ten
  // points would reach 6.5, so the result has to be held at Full_X.
  for (int heal : {10, 25}) {
    bar->Apply_Hit_Effect(1);
    h.frame(10);
    bar->Apply_Heal_Effect(heal);
    h.frame(10);
    EXPECT_FLOAT_EQ(x(), 4.0f);
  }
}

TEST_F(HealthBar, WithoutItsMovingPartNothingCrashes) {
  bar->MouvingGap.reset();
  bar->Apply_Hit_Effect(3);
  bar->Apply_Heal_Effect(3);
  h.frame(10);
  // With no part to move, neither call may leave an ease running.
  EXPECT_FALSE(bar->ease_Gap);
}
