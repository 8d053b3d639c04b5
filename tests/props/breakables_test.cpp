// Breakable props and their pieces, and clothing props meeting a body: what breaks, what
// enters the registry, what a blast does and which contacts put clothing on.
#include <algorithm>
#include <string>

#include "content/breakable_templates.h"
#include "props/Unit_Misc_controller.h"
#include "props/clothe_controller.h"
#include "props/misc_controller.h"
#include "weapons_fixture.h"

using engine::Vec2;

namespace {

// Template indices in the content lists.
constexpr int kCrate = 0, kBall = 1, kBottle = 2, kWoodCrate = 3, kTv = 4, kGlassPane = 5;
constexpr int kHelmet = 0, kVest = 4;

}  // namespace

class Breakables : public WeaponsScene {
 public:
  // High in the room, so no landing interferes with the contacts a test sends.
  static constexpr Vec2 kAir{8.0f, 13.0f};

  misc_controller& misc(int i, Vec2 at = kAir) {
    return place_prop<misc_controller>(*content::misc_templates()[static_cast<std::size_t>(i)], at);
  }
  clothe_controller& cloth(int i, Vec2 at = kAir) {
    return place_prop<clothe_controller>(*content::clothes_templates()[static_cast<std::size_t>(i)],
                                         at);
  }
  engine::Collider& floor_collider() { return *lc->Walls[0]->get_component<engine::Collider>(); }
  engine::Collision hit_at(float speed) {
    engine::Collision c = contact(floor_collider());
    c.relative_velocity = {0.0f, speed};
    return c;
  }
  [[nodiscard]] int registered(const item* it) const {
    return static_cast<int>(
        std::count_if(pc->props.begin(), pc->props.end(),
                      [it](const engine::Ref<item>& r) { return r.get() == it; }));
  }
  // The pieces of a prop, taken before it breaks (the prop's list goes with it).
  static std::vector<engine::Ref<Unit_Misc_controller>> pieces_of(const misc_controller& m) {
    return m.Object_units;
  }
};

TEST_F(Breakables, BreakingReleasesEveryPieceAsARegisteredPropAndTheWholeLeaves) {
  struct Case {
    int index;
    std::size_t pieces;
    const char* sound;
  };
  for (const Case& c : {Case{kBottle, 3, "glass_break"}, Case{kCrate, 3, "wood_break"},
                        Case{kWoodCrate, 4, "wood_break"}, Case{kTv, 3, "tv_break"},
                        Case{kGlassPane, 5, "glass_break_2"}, Case{kBall, 0, "ball_pop"}}) {
    SCOPED_TRACE(c.index);
    h.audio().clear_played();
    misc_controller& m = misc(c.index);
    engine::Ref<misc_controller> whole(&m);
    auto pieces = pieces_of(m);
    ASSERT_EQ(pieces.size(), c.pieces);
    for (const auto& p : pieces) EXPECT_FALSE(p->object().active_self()) << "waits inside";
    const std::size_t before = pc->props.size();

    m.Break_Prop();
    // Three pieces in and the whole out grow the registry by two; no pieces shrink it by one.
    EXPECT_EQ(pc->props.size() + 1, before + c.pieces);
    EXPECT_EQ(registered(&m), 0);
    EXPECT_EQ(played(c.sound), 1);
    for (const auto& p : pieces) {
      ASSERT_TRUE(p);
      EXPECT_EQ(registered(p.get()), 1);
      EXPECT_TRUE(p->object().active_self());
      EXPECT_EQ(p->object().parent(), &pc->object());
      EXPECT_EQ(p->controller.get(), pc);
      EXPECT_EQ(p->rb->body_type(), engine::BodyType::Dynamic);
    }
    h.frame();
    EXPECT_FALSE(whole) << "the broken prop is gone";
    for (const auto& p : pieces) EXPECT_TRUE(p) << "its pieces stay";
  }
}

TEST_F(Breakables, AnImpactAtBreakForceBreaksAndOneJustBelowOnlySounds) {
  struct Case {
    bool piece;
    float below;  // how far under BreakForce the impact is
    bool breaks;
  };
  for (const Case& c : {Case{false, 0.0f, true}, Case{false, 0.01f, false}, Case{true, 0.0f, true},
                        Case{true, 0.01f, false}}) {
    SCOPED_TRACE(testing::Message() << "piece " << c.piece << " below " << c.below);
    misc_controller& m = misc(kBottle);
    item* target = &m;
    float force = m.BreakForce;
    const char* touch = "glass_touch";
    const char* breaking = "glass_break";
    if (c.piece) {
      auto pieces = pieces_of(m);
      m.Break_Prop();
      h.frame();
      target = pieces[1].get();
      force = pieces[1]->BreakForce;
      breaking = "glass_break_2";
    }
    engine::Ref<item> alive(target);
    const std::size_t before = pc->props.size();
    h.run_for(0.5f);  // freed pieces knock together, then fly apart; cool-downs pass
    h.audio().clear_played();
    const engine::Collision hit = hit_at(force - c.below);
    if (c.piece)
      static_cast<Unit_Misc_controller*>(target)->on_collision_enter(hit);
    else
      m.on_collision_enter(hit);
    EXPECT_EQ(played(breaking), c.breaks ? 1 : 0);
    EXPECT_EQ(played(touch), c.breaks ? 0 : 1);
    h.frame();
    EXPECT_EQ(static_cast<bool>(alive), !c.breaks);
    if (c.breaks && c.piece) {
      EXPECT_EQ(pc->props.size() + 1, before) << "pieces do not split";
    }
  }
}

TEST_F(Breakables, TheContactSoundCoolsDownTwiceAsFastOnAPiece) {
  misc_controller& m = misc(kWoodCrate);
  misc_controller& other = misc(kWoodCrate, {14.0f, 13.0f});
  auto pieces = pieces_of(other);
  other.Break_Prop();
  h.run_for(0.2f);  // the freed pieces knock together once
  Unit_Misc_controller& piece = *pieces[0];
  h.audio().clear_played();
  // Soft knocks every 0.14 s: the whole sounds at most every 0.2 s, the piece every
  // 0.1 s, so the piece sounds at each knock and the whole at every second one.
  for (int i = 0; i < 10; ++i) {
    m.on_collision_enter(hit_at(1.0f));
    piece.on_collision_enter(hit_at(1.0f));
    h.run_for(0.14f);
  }
  EXPECT_EQ(played("wood_touch"), 15);
}

TEST_F(Breakables, SeveralHardContactsInOneStepBreakThePropOnce) {
  misc_controller& m = misc(kBottle);
  auto pieces = pieces_of(m);
  const std::size_t before = pc->props.size();
  h.audio().clear_played();
  // A bottle landing across a corner meets the floor and the wall in the same step.
  for (int i = 0; i < 3; ++i) m.on_collision_enter(hit_at(m.BreakForce + 5.0f));
  m.item_Bombed();
  EXPECT_EQ(pc->props.size(), before + 2);
  for (const auto& p : pieces) EXPECT_EQ(registered(p.get()), 1);
  EXPECT_EQ(played("glass_break"), 1);
}

TEST_F(Breakables, ABlastBreaksThePropButNotThePiecesItReleases) {
  misc_controller& m = misc(kWoodCrate);
  auto pieces = pieces_of(m);
  const Vec2 at = m.object().position();
  h.audio().clear_played();
  // The strongest ranged bomb: its push would throw a piece off at tens of units a second.
  pc->do_Bomb_Effect(3, 3.0f, at + Vec2{0.0f, -0.3f}, nullptr);
  EXPECT_EQ(played("wood_break"), 1);
  h.frame();
  for (const auto& p : pieces) {
    ASSERT_TRUE(p) << "not bombed by the blast that freed it";
    EXPECT_LT(p->rb->velocity().length(), 4.0f) << "nor pushed by it";
  }
  // The next blast reaches them.
  pc->do_Bomb_Effect(0, 3.0f, at + Vec2{0.0f, -0.3f}, nullptr);
  h.frame();
  for (const auto& p : pieces) EXPECT_FALSE(p);
  EXPECT_EQ(played("wood_break"), 5);
}

TEST_F(Breakables, DeletingABreakablePropRemovesItWhole) {
  misc_controller& m = misc(kBottle);
  auto pieces = pieces_of(m);
  const std::size_t before = pc->props.size();
  h.audio().clear_played();
  m.item_Delete();
  h.frame();
  EXPECT_EQ(pc->props.size() + 1, before);
  for (const auto& p : pieces) EXPECT_FALSE(p);
  EXPECT_EQ(played("glass_break"), 0);
}

TEST_F(Breakables, TheCollisionToggleSwitchesOnlyTheSolidShape) {
  misc_controller& m = misc(kTv);
  m.item_DisableColl();
  EXPECT_TRUE(m.is_DisableColl);
  EXPECT_FALSE(m.sprite_Coll->enabled());
  EXPECT_TRUE(m.coll->enabled());
  m.item_DisableColl();
  EXPECT_FALSE(m.is_DisableColl);
  EXPECT_TRUE(m.sprite_Coll->enabled());
}

TEST_F(Breakables, ClothingTouchingASegmentIsWornWhenItFitsAndStaysWhenNot) {
  Body_Controller& body = place(20.0f);
  h.frame();
  struct Case {
    int cloth;
    std::size_t limb;
    bool worn;
  };
  // A hat on a leg is refused, on the head worn; a vest on an arm refused, on the torso worn.
  for (const Case& c : {Case{kHelmet, 7, false}, Case{kHelmet, 0, true}, Case{kVest, 3, false},
                        Case{kVest, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "cloth " << c.cloth << " limb " << c.limb);
    clothe_controller& prop = cloth(c.cloth);
    engine::Ref<clothe_controller> alive(&prop);
    const std::size_t before = pc->props.size();
    h.audio().clear_played();
    prop.on_collision_enter(
        contact(*limb(body, c.limb).object().get_component<engine::Collider>()));
    EXPECT_EQ(prop.did_wear, c.worn);
    EXPECT_EQ(played("wear"), c.worn ? 1 : 0);
    EXPECT_EQ(pc->props.size() + (c.worn ? 1 : 0), before);
    h.frame();
    EXPECT_EQ(static_cast<bool>(alive), !c.worn);
  }
  EXPECT_TRUE(body.Hat_);
  EXPECT_EQ(body.Hat_->parent(), &limb(body, 0).object());
  EXPECT_TRUE(limb(body, 0).wearing_a_shield) << "the helmet shields";
}

TEST_F(Breakables, ClothingMeetingAnythingButABodyOnlySounds) {
  clothe_controller& helmet = cloth(kHelmet);
  h.audio().clear_played();
  h.run_for(0.3f);
  helmet.on_collision_enter(contact(floor_collider()));
  EXPECT_FALSE(helmet.did_wear);
  EXPECT_EQ(played("clank_ground"), 1);
  helmet.on_collision_enter(contact(floor_collider()));
  EXPECT_EQ(played("clank_ground"), 1) << "cooling down";
}

TEST_F(Breakables, ABlastDestroysClothingUnworn) {
  clothe_controller& vest = cloth(kVest);
  engine::Ref<clothe_controller> alive(&vest);
  const std::size_t before = pc->props.size();
  pc->do_Bomb_Effect(0, 3.0f, vest.object().position(), nullptr);
  EXPECT_EQ(pc->props.size() + 1, before);
  EXPECT_FALSE(vest.did_wear);
  h.frame();
  EXPECT_FALSE(alive);
}
