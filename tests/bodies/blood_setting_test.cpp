// The blood setting changes only what is drawn: a hard wall hit with blood off leaves no
// splat, while the body takes the same hits, tears and dies as with full blood.
#include <algorithm>
#include <vector>

#include "bodies/Blood_Splat.h"
#include "bodies_fixture.h"
#include "engine/core/settings.h"
#include "engine/core/stage.h"

using engine::BloodLevel;
using engine::Vec2;

namespace {

struct Outcome {
  bool dead = false;
  int health = 0;
  std::vector<bool> joints;     // still holding, per segment
  std::vector<bool> drenched;   // per segment
  std::vector<int> hits;        // blood hits counted, per segment
  std::vector<Vec2> positions;  // per segment
  int wall_splats = 0;
  int shown_segment_splats = 0;
  int drops = 0;  // blood particles of tears
};

class Throw : public BodiesScene {
 public:
  void TestBody() override {}

  // A human flung at the right wall at full speed; then its front hand is torn off.
  Outcome run(BloodLevel blood) {
    h.runtime().settings().set(engine::Settings::Blood, static_cast<int>(blood));
    add_room();
    Body_Controller& body = place(30.0f);
    h.frame();
    for (const auto& l : body.Body_Joints) l->rb->set_velocity({100.0f, 5.0f});
    chest(body).rb->set_velocity({100.0f, 5.0f});
    h.frame(200);
    chest(body).item_Freeze();
    JointBehaviour& hand = limb(body, 4);
    Vec2 p = hand.object().position();
    for (int i = 0; i < 10 && hand.joint; ++i) {
      p += Vec2{-0.6f, 0.0f};  // 30 m/s away from the frozen chest
      hand.rb->move_position(p);
      h.frame();
    }
    Outcome o;
    engine::Stage::UseOf use(*splats);
    for (const auto* fx : engine::find_objects_of_type<engine::ParticleEmitter>(true))
      o.drops += fx->particle_count();
    o.dead = body.is_dead;
    o.health = body.health;
    for (const auto& l : body.Body_Joints) {
      o.joints.push_back(static_cast<bool>(l->joint));
      o.drenched.push_back(l->fully_Blooded);
      o.hits.push_back(l->Joint_splatter->active_count);
      o.positions.push_back(l->object().position());
      for (const auto& c : l->object().children())
        if (c->name.rfind("splat_", 0) == 0 && c->active_in_hierarchy()) ++o.shown_segment_splats;
    }
    o.wall_splats = splat_count();
    return o;
  }
};

TEST(BloodSetting, OffLeavesNoSplatButTheBodyFaresAsWithFullBlood) {
  Throw full_run, off_run;
  full_run.SetUp();
  off_run.SetUp();
  const Outcome full = full_run.run(BloodLevel::Full);
  const Outcome off = off_run.run(BloodLevel::Off);

  // The throw is hard enough to show what blood off hides.
  ASSERT_GT(full.wall_splats, 0);
  ASSERT_GT(full.shown_segment_splats, 0);
  EXPECT_EQ(off.wall_splats, 0);
  EXPECT_EQ(off.shown_segment_splats, 0);
  {
    engine::Stage::UseOf use(*off_run.splats);
    EXPECT_TRUE(engine::find_objects_of_type<Blood_Splat>(true).empty());
  }

  ASSERT_TRUE(full.dead);
  ASSERT_GT(std::count(full.joints.begin(), full.joints.end(), false), 0);
  ASSERT_GT(full.drops, 0);
  EXPECT_EQ(off.drops, 0);
  EXPECT_EQ(off.dead, full.dead);
  EXPECT_EQ(off.health, full.health);
  EXPECT_EQ(off.joints, full.joints);
  EXPECT_EQ(off.drenched, full.drenched);
  EXPECT_EQ(off.hits, full.hits);
  for (std::size_t i = 0; i < full.positions.size(); ++i) {
    EXPECT_NEAR(off.positions[i].x, full.positions[i].x, 1e-4f) << i;
    EXPECT_NEAR(off.positions[i].y, full.positions[i].y, 1e-4f) << i;
  }
}

TEST(BloodSetting, LessLeavesSmallerSplats) {
  Throw run;
  run.SetUp();
  const Outcome less = run.run(BloodLevel::Less);
  ASSERT_GT(less.wall_splats, 0);
  for (const auto& s : run.splats->children()) EXPECT_LT(s->local_scale().x, 1.0f);
}

}  // namespace
