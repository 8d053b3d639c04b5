// Clothing on a body: which kinds fit which touched part, where the container's pieces hang,
// what a newer piece replaces and which segments it shields.
#include <cmath>
#include <memory>
#include <string>

#include "bodies_fixture.h"
#include "content/breakable_templates.h"
#include "engine/render/sprite.h"
#include "props/clothe_controller.h"

namespace {

// Clothing template indices.
enum Cloth {
  // The order must match content::clothes_templates(), because spawn_cloth uses these values as
  // indices into it.
  kHelmet = 0,
  kCap,
  kBeard,
  kMask,
  kVest,
  kArmourVest,
  kCostume,
  kTShirt,
  kJeans,
  kArmourPants,
  kBoots
};

}  // namespace

class Clothes : public BodiesScene {
 public:
  Body_Controller* body = nullptr;

  void SetUp() override {
    // Runs first because add_room and place need the controller and templates it creates.
    BodiesScene::SetUp();
    add_room();
    body = &place(10.0f);
    h.frame();
  }

  // A clothing prop as it lies unplaced; only its container and kind matter here.
  clothe_controller& spawn_cloth(int i) {
    engine::Object& o = h.scene().spawn(*content::clothes_templates()[static_cast<std::size_t>(i)],
                                        {0.0f, 12.0f}, 0.0f);
    return *o.get_component<clothe_controller>();
  }
  // The clothing offered to a segment, as the prop does on contact.
  bool wear(int i, item& segment) {
    // Calls the segment directly, so no test depends on the prop really colliding with the body.
    clothe_controller& c = spawn_cloth(i);
    return segment.Apply_Clothes(c.clothes_Object.get(), c.clothe_type, c.is_Shield);
  }
  // Without a body given, the fixture's own is dressed.
  bool wear(int i, std::size_t limb_index, Body_Controller* b = nullptr) {
    return wear(i, limb(b ? *b : *body, limb_index));
  }
  // False for an empty Ref as well, so it also proves that the piece exists. It looks at the
  // fixture's body only; tests with another body compare parents themselves.
  [[nodiscard]] bool hangs_on(const engine::Ref<engine::Object>& piece, std::size_t i) const {
    return piece && piece->parent() == &limb(*body, i).object();
  }
};

TEST_F(Clothes, EachKindFitsOnlyItsParts) {
  struct Case {
    int cloth;
    std::size_t limb;  // 13: the chest segment
    bool worn;
  };
  // The chest is not among Body_Joints, whose human indices end at 12, so the next number stands
  // for it.
  const std::size_t kChestSegment = 13;
  // Limb 0 is the head, 1 and 2 the torso, 3 to 6 the arms, 7 to 10 the legs, 11 and 12 the feet.
  // All cases run on one body, so pieces put on by earlier rows are still worn when later ones are
  // offered.
  const Case cases[] = {{kHelmet, 0, true},       {kHelmet, 7, false}, {kHelmet, 1, false},
                        {kBeard, 0, true},        {kMask, 0, true},    {kMask, 3, false},
                        {kVest, 1, true},         {kVest, 3, false},   {kVest, kChestSegment, true},
                        {kCostume, 4, true},      {kCostume, 2, true}, {kCostume, 7, false},
                        {kTShirt, 5, true},       {kTShirt, 0, false}, {kJeans, 9, true},
                        {kJeans, 2, false},       {kBoots, 11, true},  {kBoots, 8, false},
                        {kArmourPants, 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cloth " << c.cloth << " limb " << c.limb);
    // The two segments have different types, so both are cast to their common base for the
    // conditional to compile.
    item& seg = c.limb == kChestSegment ? static_cast<item&>(chest(*body))
                                        : static_cast<item&>(limb(*body, c.limb));
    clothe_controller& cloth = spawn_cloth(c.cloth);
    engine::Object* container = cloth.clothes_Object.get();
    // Counted before the offer, to show that a refused one leaves the container whole.
    const int children = container->child_count();
    EXPECT_EQ(seg.Apply_Clothes(container, cloth.clothe_type, cloth.is_Shield), c.worn);
    if (!c.worn) {
      EXPECT_EQ(container->child_count(), children) << "a refusal takes nothing";
    }
    h.frame();
  }
  // Kinds outside the list are refused whatever they touch.
  clothe_controller& hat = spawn_cloth(kCap);
  // The cap is offered to the head, where its own kind fits, so only the kind number can cause the
  // refusal.
  for (int kind : {-1, 8})
    EXPECT_FALSE(limb(*body, 0).Apply_Clothes(hat.clothes_Object.get(), kind, false));
}

TEST_F(Clothes, HeadPiecesHangOnTheHeadAndOnlyTheHatWritesItsShield) {
  ASSERT_TRUE(wear(kHelmet, 0));
  EXPECT_TRUE(hangs_on(body->Hat_, 0));
  // Zero offsets mean the piece sits exactly on the head's origin.
  EXPECT_EQ(body->Hat_->local_position().x, 0.0f);
  EXPECT_EQ(body->Hat_->local_position().y, 0.0f);
  EXPECT_TRUE(limb(*body, 0).wearing_a_shield);
  ASSERT_TRUE(wear(kBeard, 0));
  ASSERT_TRUE(wear(kMask, 0));
  EXPECT_TRUE(hangs_on(body->Beard_, 0));
  EXPECT_TRUE(hangs_on(body->Mask_, 0));
  EXPECT_TRUE(limb(*body, 0).wearing_a_shield) << "beard and mask leave the shield";

  // A cap replaces the helmet, destroying it, and clears the shield.
  engine::Ref<engine::Object> helmet = body->Hat_;
  ASSERT_TRUE(wear(kCap, 0));
  // The old helmet is checked only after a frame, which gives its destruction time to take effect.
  h.frame();
  EXPECT_FALSE(helmet);
  EXPECT_TRUE(hangs_on(body->Hat_, 0));
  EXPECT_FALSE(limb(*body, 0).wearing_a_shield);
}

TEST_F(Clothes, ATShirtOverACostumeLeavesTheLowerArmsBare) {
  ASSERT_TRUE(wear(kCostume, 3));  // an arm counts as HAND
  EXPECT_TRUE(hangs_on(body->Lower_Hand_[0], 4));
  EXPECT_TRUE(hangs_on(body->Lower_Hand_[1], 6));
  // Kept before the shirt goes on: an emptied field on the body would not show that the old object
  // itself is gone.
  engine::Ref<engine::Object> cuffs[2] = {body->Lower_Hand_[0], body->Lower_Hand_[1]};
  engine::Ref<engine::Object> sleeves[2] = {body->Up_Hand_[0], body->Up_Hand_[1]};

  ASSERT_TRUE(wear(kTShirt, 1));
  h.frame();
  for (int side = 0; side < 2; ++side) {
    EXPECT_FALSE(body->Lower_Hand_[side]);
    EXPECT_FALSE(cuffs[side]) << "the costume's lower-arm piece is destroyed";
    EXPECT_FALSE(sleeves[side]);
  }
  // The shirt brings its own upper sleeves for limbs 3 and 5, so those fields are filled again
  // while the lower ones stay empty.
  EXPECT_TRUE(hangs_on(body->Up_Hand_[0], 3));
  EXPECT_TRUE(hangs_on(body->Up_Hand_[1], 5));
  EXPECT_TRUE(hangs_on(body->Uper_Vest_, 1));
  EXPECT_TRUE(hangs_on(body->Lower_Vest_, 2));
  // Asserted because the next line dereferences it. The parent is compared by hand, as hangs_on
  // only knows the numbered limbs.
  ASSERT_TRUE(body->mid_Vest_);
  EXPECT_EQ(body->mid_Vest_->parent(), &chest(*body).object());
}

TEST_F(Clothes, AVestOverACostumeReplacesTheTorsoAndKeepsTheSleeves) {
  ASSERT_TRUE(wear(kCostume, 1));
  // The old pieces are noted in two groups, since the vest must destroy the torso's and spare
  // those of the arms.
  engine::Ref<engine::Object> torso[3] = {body->Uper_Vest_, body->mid_Vest_, body->Lower_Vest_};
  engine::Ref<engine::Object> arms[4] = {body->Up_Hand_[0], body->Up_Hand_[1], body->Lower_Hand_[0],
                                         body->Lower_Hand_[1]};
  ASSERT_TRUE(wear(kArmourVest, 1));
  h.frame();
  for (const auto& old : torso) EXPECT_FALSE(old);
  for (const auto& arm : arms) EXPECT_TRUE(arm);
  // The pieces being alive is not enough; the body must still refer to these same objects and not
  // to new ones.
  EXPECT_EQ(body->Up_Hand_[0].get(), arms[0].get());
  EXPECT_EQ(body->Lower_Hand_[1].get(), arms[3].get());
  EXPECT_TRUE(hangs_on(body->Uper_Vest_, 1));
  // The armour shields the torso it covers, not the costume's sleeves.
  EXPECT_TRUE(limb(*body, 1).wearing_a_shield);
  EXPECT_TRUE(chest(*body).wearing_a_shield);
  EXPECT_TRUE(limb(*body, 2).wearing_a_shield);
  // Limb 3 wears a costume sleeve, so a shield here would mean the vest had marked more than it
  // covers.
  EXPECT_FALSE(limb(*body, 3).wearing_a_shield);
}

TEST_F(Clothes, PlainTrousersOverShieldingOnesClearTheLegsButNotTheHips) {
  ASSERT_TRUE(wear(kArmourVest, 1));  // shields the hips (limb 2) through the vest
  ASSERT_TRUE(wear(kArmourPants, 7));
  // Offering the trousers to limb 7 alone shields both legs, limbs 7 to 10.
  for (std::size_t i = 7; i <= 10; ++i) EXPECT_TRUE(limb(*body, i).wearing_a_shield) << i;
  engine::Ref<engine::Object> waist = body->Chest_Trouser_;
  // Offered to a different leg segment than before, as any of them should dress both legs.
  ASSERT_TRUE(wear(kJeans, 8));
  h.frame();
  for (std::size_t i = 7; i <= 10; ++i) EXPECT_FALSE(limb(*body, i).wearing_a_shield) << i;
  EXPECT_TRUE(limb(*body, 2).wearing_a_shield) << "the waist piece leaves the hips' flag";
  EXPECT_FALSE(waist);
  EXPECT_TRUE(hangs_on(body->Chest_Trouser_, 2));
  EXPECT_TRUE(hangs_on(body->Up_Leg_[1], 9));
  EXPECT_TRUE(hangs_on(body->Lower_Leg[1], 10));
}

TEST_F(Clothes, BootsGoOnTheFeetAndNeedABodyWithFeet) {
  // One foot is touched, yet both get a boot, and the lower legs 8 and 10 get the matching leg
  // pieces.
  ASSERT_TRUE(wear(kBoots, 12));
  EXPECT_TRUE(hangs_on(body->Boot_[0], 11));
  EXPECT_TRUE(hangs_on(body->Boot_[1], 12));
  EXPECT_TRUE(hangs_on(body->LegBoot_[0], 8));
  EXPECT_TRUE(hangs_on(body->LegBoot_[1], 10));

  // Template 1 is the body without feet, placed 10 units away from the first one.
  Body_Controller& footless = place(20.0f, 1);
  h.frame();
  ASSERT_FALSE(footless.has_feet);
  // No segment of it is FEET; even a boot offered to a lower leg is refused.
  for (std::size_t i = 0; i < footless.Body_Joints.size(); ++i)
    EXPECT_FALSE(wear(kBoots, i, &footless)) << i;
  EXPECT_FALSE(footless.Boot_[0]);
}

TEST_F(Clothes, ATwelveLimbBodyWearsOneBootAndNothingPastItsLastLimbIsRead) {
  // Spawned by hand and not through place(), because the limb has to be removed before Set_Up_Body
  // runs.
  engine::Object& o =
      h.scene().spawn(*lc->Livings_Templates[0], {20.0f, 0.0f}, 0.0f, &lc->object());
  Body_Controller& b = *o.get_component<Body_Controller>();
  b.Body_Joints.pop_back();  // the second foot is not one of its limbs
  lc->Livings.emplace_back(&b);
  b.Set_Up_Body(lc);
  h.frame();
  ASSERT_EQ(b.Body_Joints.size(), 12u);
  // One remaining foot is enough for the body to count as having feet.
  ASSERT_TRUE(b.has_feet);
  ASSERT_TRUE(wear(kBoots, 11, &b));
  EXPECT_EQ(b.Boot_[0]->parent(), &b.Body_Joints[11]->object());
  EXPECT_FALSE(b.Body_Joints[11]->wearing_a_shield) << "plain boots";
  h.frame();
  EXPECT_FALSE(b.Boot_[1]) << "the boot with no foot to go on is dropped";
  // Only the foot is missing: lower leg 10 is still a limb, so the second leg piece has somewhere
  // to hang.
  ASSERT_TRUE(b.LegBoot_[1]);
  EXPECT_EQ(b.LegBoot_[1]->parent(), &b.Body_Joints[10]->object());
}

// A worn piece keeps its own scale, so it fits only because the segment under it is scaled:
// a helmet covers the head of every body alike.
TEST_F(Clothes, AWornHelmetFitsTheHeadOfEveryBody) {
  // Takes the absolute scale so that a mirrored object still has a positive width. An object
  // without a sprite gives 0, which the head's ASSERT_GT below catches.
  auto world_width = [](const engine::Object& o) {
    const auto* sprite = o.get_component<engine::Sprite>();
    return sprite ? sprite->size.x * std::fabs(o.lossy_scale().x) : 0.0f;
  };
  struct Case {
    const char* name;
    std::shared_ptr<const engine::Template> tpl;
    float scale;
  };
  const Case cases[] = {
      {"human", content::human_ragdoll_template(walls_data), 1.0f},
      {"small", content::small_ragdoll_template(walls_data), content::kSmallScale},
      {"heavy", content::heavy_ragdoll_template(walls_data), content::kHeavyScale}};
  // Zero means not measured yet. The first case fills it in, so the human must stay first in the
  // list for the others to be compared with it.
  float human_ratio = 0.0f;
  float x = 4.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // x grows inside the call, which puts the bodies at 10, 16 and 22.
    engine::Object& o = h.scene().spawn(*c.tpl, {x += 6.0f, 2.0f}, 0.0f, &lc->object());
    Body_Controller& b = *o.get_component<Body_Controller>();
    lc->Livings.emplace_back(&b);
    b.Set_Up_Body(lc);
    h.frame();
    ASSERT_TRUE(wear(kHelmet, 0, &b));
    h.frame();
    ASSERT_TRUE(b.Hat_);
    const float head = world_width(limb(b, 0).object());
    const float helmet = world_width(*b.Hat_);
    // The head is 0.34 wide at scale 1, so this shows that the body's scale reaches the segment
    // itself.
    EXPECT_NEAR(head, 0.34f * c.scale, 1e-4f);
    ASSERT_GT(head, 0.0f);
    if (human_ratio == 0.0f) human_ratio = helmet / head;
    EXPECT_NEAR(helmet / head, human_ratio, 1e-4f) << "helmet " << helmet << " head " << head;
    EXPECT_GT(helmet, head) << "the helmet covers the head";
    // Keeps a far too large helmet from passing as one that covers: on the human head of 0.34 it
    // must stay under 0.544.
    EXPECT_LT(helmet, head * 1.6f);
  }
}
