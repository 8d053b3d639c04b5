// A scene with every kind of thing the player makes is saved, cleared and loaded back: the
// dump matches the saved one, and a scene at rest runs on after a load as it would have.
#include <array>
#include <cmath>

#include "bodies/Blood_Splat.h"
#include "bodies/mid_chest_Joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/time/time.h"
#include "props/VFX_controller.h"
#include "props/clothe_controller.h"
#include "props/sword_part.h"
#include "props/swords_controller.h"
#include "sandbox/Weather_Controller.h"
#include "saves/scene_capture.h"
#include "saves_fixture.h"

using nlohmann::json;

namespace {

class RoundTrip : public SavesScene {
 protected:
  VFX_controller* bomb = nullptr;

  // Puts clothing `index` of the Clothes page on the human's segment of `part`, as its touch
  // does.
  void dress(Body_Controller& human, int index, int part) {
    auto* cloth = dynamic_cast<clothe_controller*>(
        drop_prop(&SideMenu_Controller::BeginDrag_New_Clothe, index, {1.0f, 3.0f}));
    ASSERT_NE(cloth, nullptr);
    item* segment = nullptr;
    for (item* seg : saves::segments_of(human))
      if (auto* limb = dynamic_cast<JointBehaviour*>(seg); limb && limb->body_Part == part)
        segment = seg;
    if (part == Body_Controller::CHEST) segment = human.chest_Joint.get();
    ASSERT_NE(segment, nullptr);
    ASSERT_TRUE(cloth->Wear_On(*segment, true));
  }

  // A human in a helmet, a costume and jeans with a sword stuck in its chest, a crate on a rope, a
  // frozen crate, a gun on auto with its collision off, a lit explosive, a dead human with a torn
  // arm on a rope; blood on the floor and a wall; snow and slow motion.
  void build() {
    Body_Controller* human = drop_living(0, {4.0f, -2.0f});
    ASSERT_NE(human, nullptr);
    h.frame();
    dress(*human, 0, Body_Controller::HEAD);
    dress(*human, 6, Body_Controller::CHEST);
    dress(*human, 8, Body_Controller::LEG);
    ASSERT_FALSE(HasFatalFailure());
    item* sword = drop_prop(&SideMenu_Controller::BeginDrag_New_Sword, 0, {4.0f, 1.5f});
    ASSERT_NE(sword, nullptr);
    h.frame();
    // As a blade that goes in: it hangs from the segment, which holds it.
    auto* blade = sword->object().get_component_in_children<sword_part>(true);
    auto* chest = human->chest_Joint.get();
    ASSERT_TRUE(blade && chest);
    sword->object().set_position(chest->object().position());
    static_cast<swords_controller*>(sword)->Fix_Joint(&chest->object());
    blade->tmp_coll = chest->object().get_component<engine::Collider>();
    blade->is_Fixed = true;
    chest->fixed_sword = blade;
    chest->some_Sword_fixed = true;
    item* hung = drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {8.0f, 1.0f});
    ASSERT_NE(hung, nullptr);
    draw_rope(*hung, {8.5f, 3.0f});
    item* frozen = drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {10.0f, 2.0f});
    ASSERT_NE(frozen, nullptr);
    frozen->item_Freeze();
    item* gun = drop_prop(&SideMenu_Controller::BeginDrag_New_Gun, 0, {6.0f, 0.0f});
    ASSERT_NE(gun, nullptr);
    gun->item_Auto();
    gun->item_DisableColl();
    bomb = dynamic_cast<VFX_controller*>(
        drop_prop(&SideMenu_Controller::BeginDrag_New_Explosive, 0, {12.0f, -3.0f}));
    ASSERT_NE(bomb, nullptr);
    bomb->activate_Delay = 5.0f;
    bomb->item_Activate();
    Body_Controller* dead = drop_living(0, {14.0f, -2.0f});
    ASSERT_NE(dead, nullptr);
    dead->Body_Lost_Balance();
    ASSERT_TRUE(dead->chest_Joint);
    draw_rope(*dead->chest_Joint, {14.5f, 3.0f});
    if (auto* arm = dead->Body_Joints[3].get())
      if (arm->joint) engine::destroy(arm->joint.get());
    // Blood on the floor and a wall, where a hit leaves it.
    Splat_Pool& pool = Splat_Pool::of(*side->livingsController->Splat_Parents);
    const auto splat = side->livingsController->Splat_Template;
    ASSERT_TRUE(splat);
    for (const engine::Vec3 at : {engine::Vec3{3.0f, -4.4f, 0.0f}, engine::Vec3{5.5f, -4.4f, 90.0f},
                                  engine::Vec3{-7.9f, 1.0f, 180.0f}})
      pool.place(*splat, at.xy(), at.z)->set_local_scale({0.6f, 0.6f});
    side->Change_weather(Weather_Controller::SNOWING);
    side->Toggle_Speed_Low();
  }
};

// Fields that name real time or a time of the game clock, which a load starts again.
bool clock_field(const std::string& name) {
  return name.rfind("last_", 0) == 0 || name.find("timer") != std::string::npos ||
         name.find("counter") != std::string::npos;
}

void expect_same(const json& a, const json& b, const std::string& where) {
  ASSERT_EQ(a.value("path", ""), b.value("path", "")) << where;
  EXPECT_EQ(a["components"], b["components"]) << where;
  EXPECT_EQ(a["active"], b["active"]) << where;
  for (const char* k : {"x", "y"})
    EXPECT_NEAR(a[k].get<double>(), b[k].get<double>(), 1e-4) << where << " " << k;
  const double turn = std::remainder(a["rot"].get<double>() - b["rot"].get<double>(), 360.0);
  EXPECT_NEAR(turn, 0.0, 1e-3) << where << " rot";
  EXPECT_EQ(a["sx"], b["sx"]) << where;
  if (!a.contains("fields")) return;
  for (const auto& [comp, fields] : a["fields"].items())
    for (const auto& [name, v] : fields.items()) {
      if (clock_field(name)) continue;
      const json& w = b["fields"][comp][name];
      if (v.is_number_float())
        EXPECT_NEAR(v.get<double>(), w.get<double>(), 1e-3) << where << " " << comp << "." << name;
      else
        EXPECT_EQ(v, w) << where << " " << comp << "." << name;
    }
}

TEST_F(RoundTrip, LoadGivesBackTheSavedDump) {
  build();
  ASSERT_FALSE(HasFatalFailure());
  h.run_for(0.5f);
  const json before = dump();
  const auto splats = [&] {
    std::vector<std::array<float, 4>> out;
    for (const engine::Object* o : Splat_Pool::of(*side->livingsController->Splat_Parents).placed())
      out.push_back({o->position().x, o->position().y, o->rotation(), o->local_scale().x});
    return out;
  };
  const auto splats_before = splats();
  const float fuse_left = bomb->tmp_timer - engine::time().time();
  std::string error;
  ASSERT_TRUE(saves::save_to_slot(1, error)) << error;

  side->Clear_Evrything();
  side->Clear_Evrything();  // it asks again
  side->Toggle_Speed_Low();
  side->Change_weather(Weather_Controller::NORMAL);
  h.run_for(0.5f);
  ASSERT_TRUE(made(dump()).empty());
  Splat_Pool& pool = Splat_Pool::of(*side->livingsController->Splat_Parents);
  pool.place(*side->livingsController->Splat_Template, {0.0f, -4.4f}, 0.0f);

  ASSERT_TRUE(saves::load_slot(1, error)) << error;
  // A frame of no game time: the cleared objects go, nothing moves.
  h.runtime().run_frame(0.0f, 0.0f);
  const json after = dump();

  const auto a = made(before);
  const auto b = made(after);
  ASSERT_GT(a.size(), 30u) << "the built scene is missing";
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    expect_same(a[i], b[i], a[i].value("path", "") + " #" + std::to_string(i));
  EXPECT_FLOAT_EQ(after["time_scale"].get<float>(), before["time_scale"].get<float>());
  EXPECT_EQ(after["camera"], before["camera"]);
  for (const json* d : {&before, &after}) {
    bool found = false;
    for (const json& o : (*d)["objects"])
      if (o.value("path", "").find("Weather_Controller") != std::string::npos) {
        EXPECT_EQ(o["fields"]["Weather_Controller"]["selected"], Weather_Controller::SNOWING);
        found = true;
      }
    EXPECT_TRUE(found);
  }
  // The lit fuse burns on from where it was; the sword is stuck in the new chest.
  VFX_controller* loaded_bomb = nullptr;
  for (const auto& ref : side->propsController->props)
    if (auto* b = dynamic_cast<VFX_controller*>(ref.get())) loaded_bomb = b;
  ASSERT_NE(loaded_bomb, nullptr);
  EXPECT_TRUE(loaded_bomb->bomb_timer);
  EXPECT_NEAR(loaded_bomb->tmp_timer - engine::time().time(), fuse_left, 1e-3);
  Body_Controller* first = side->livingsController->Livings.front().get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->chest_Joint);
  EXPECT_TRUE(first->chest_Joint->some_Sword_fixed);
  ASSERT_TRUE(first->chest_Joint->fixed_sword);
  EXPECT_TRUE(first->chest_Joint->fixed_sword->is_Fixed);
  // The decals are back at their places, oldest first; the ones made since the save are gone.
  const auto splats_after = splats();
  ASSERT_EQ(splats_after.size(), 3u);
  for (std::size_t i = 0; i < splats_after.size(); ++i)
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_NEAR(splats_after[i][k], splats_before[i][k], 1e-3) << "splat " << i << " " << k;
  // Both ropes are back, one on the crate and one on the dead body's chest.
  LineDrawer* ld = side->line_Controll.get();
  ASSERT_EQ(ld->ropes_.size(), 2u);
  const Body_Controller* last = side->livingsController->Livings.back().get();
  ASSERT_TRUE(last && last->chest_Joint);
  int on_chest = 0;
  for (const auto& ref : ld->ropes_)
    if (ref && ref->connected_Joint)
      on_chest += &ref->connected_Joint->object() == &last->chest_Joint->object();
  EXPECT_EQ(on_chest, 1);
  // Dressed again from the same kinds: the pieces hang where they hung.
  ASSERT_EQ(first->worn_Clothes.size(), 3u);
  // Each slot of those kinds is worn by one body, before and after (the dumps match above).
  for (const char* slot : {"Hat_", "Uper_Vest_", "Up_Hand_0", "Chest_Trouser_", "Up_Leg_1"}) {
    int worn = 0;
    for (const json& o : made(after))
      if (o.contains("fields") && o["fields"].contains("Body_Controller"))
        worn += !o["fields"]["Body_Controller"][slot].get<std::string>().empty();
    EXPECT_EQ(worn, 1) << slot;
  }
  // Three clothes, four props and two livings were dropped.
  EXPECT_EQ(side->game_Queue_Data.size(), 10u);
  EXPECT_EQ(side->E_Q_count, 8);
  EXPECT_EQ(side->L_Q_count, 2);
}

TEST_F(RoundTrip, ReturnTakesBackTheNewestDropAfterALoad) {
  build();
  ASSERT_FALSE(HasFatalFailure());
  h.run_for(0.2f);
  std::string error;
  ASSERT_TRUE(saves::save_to_slot(1, error)) << error;
  side->Clear_Evrything();
  h.frame();
  ASSERT_TRUE(saves::load_slot(1, error)) << error;
  h.frame();
  const std::size_t livings = side->livingsController->Livings.size();
  side->Return_();
  h.frame();
  EXPECT_EQ(side->livingsController->Livings.size(), livings - 1);
  EXPECT_EQ(side->L_Q_count, 1);
}

TEST_F(RoundTrip, SceneAtRestRunsOnAsWithoutASave) {
  // A human that has collapsed (a standing one keeps balancing and creeps by millimetres a
  // second), crates on the floor, one frozen in the air and one hanging from a rope.
  Body_Controller* human = drop_living(0, {4.8f, -2.7f});
  ASSERT_NE(human, nullptr);
  human->Body_Lost_Balance();
  ASSERT_NE(drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {9.0f, -3.5f}), nullptr);
  ASSERT_NE(drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {12.0f, -3.5f}), nullptr);
  item* frozen = drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {6.0f, 1.0f});
  ASSERT_NE(frozen, nullptr);
  frozen->item_Freeze();
  item* hung = drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {14.0f, 1.0f});
  ASSERT_NE(hung, nullptr);
  draw_rope(*hung, {14.2f, 3.0f});
  h.run_for(5.0f);
  std::string error;
  ASSERT_TRUE(saves::save_to_slot(2, error)) << error;

  auto positions = [&] {
    std::vector<engine::Vec2> out;
    for (const json& o : made(dump())) out.push_back({o["x"].get<float>(), o["y"].get<float>()});
    return out;
  };
  h.run_for(2.0f);
  const auto without = positions();
  ASSERT_TRUE(saves::load_slot(2, error)) << error;
  h.run_for(2.0f);
  const auto with = positions();
  ASSERT_EQ(without.size(), with.size());
  ASSERT_GE(without.size(), 31u);
  for (std::size_t i = 0; i < with.size(); ++i)
    EXPECT_LT(engine::distance(with[i], without[i]), 0.01f) << "entry " << i;
}

}  // namespace
