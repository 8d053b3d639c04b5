// An atomic blast over 200 standing ragdolls and 300 props: the frame in which the bomb goes
// off, and the frame after it where the pushes meet the solver, against the median frame of
// the same scene before it, in one run. The scene is checked for NaN positions afterwards.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "bench/bench_util.h"
#include "bench/raw_world.h"
#include "bodies/Balance.h"
#include "bodies/Body_Controller.h"
#include "content/ragdoll_templates.h"
#include "content/weapon_templates.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "props/VFX_controller.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"

namespace {

constexpr int kRagdolls = 200;
constexpr int kProps = 300;
constexpr float kFrame = 0.02f;  // one physics step a frame
constexpr int kSettleFrames = 40;
constexpr int kMeasuredFrames = 60;
constexpr int kAfterFrames = 120;

struct BlastScene {
  engine::Runtime rt;
  engine::Runtime::Bind bind{rt};
  props_controller* props = nullptr;
  VFX_controller* atomic = nullptr;

  BlastScene() {
    engine::Scene& scene = rt.scene();
    // A long room: floor, ceiling and side walls, named as the maps name them.
    const float left = -4.0f, right = 190.0f, floor = -4.0f, top = 16.0f;
    auto wall = [&](const char* name, engine::Vec2 c, engine::Vec2 size) -> engine::Object& {
      engine::Object& o = scene.create_object(name);
      o.tag = "wall";
      o.set_position(c);
      o.add_component<engine::BoxCollider>(size);
      return o;
    };
    const float mx = (left + right) * 0.5f, my = (floor + top) * 0.5f;
    engine::Object& g = wall("ground", {mx, floor - 4.0f}, {right - left + 16.0f, 8.0f});
    engine::Object& u = wall("up", {mx, top + 4.0f}, {right - left + 16.0f, 8.0f});
    engine::Object& l = wall("left", {left - 4.0f, my}, {8.0f, top - floor + 16.0f});
    engine::Object& r = wall("right", {right + 4.0f, my}, {8.0f, top - floor + 16.0f});

    // The play scene's camera controller and side menu: the shared sound source.
    engine::Object& cam = scene.create_object("Main Camera");
    cam.tag = "MainCamera";
    cam.add_component<engine::Camera>().orthographic_size = 10.0f;
    scene.create_object("cam_controll").add_component<cam_controll>();
    engine::Object& menu = scene.create_object("SideMenu_Controller");
    menu.add_component<SideMenu_Controller>().music =
        &scene.create_object("music", &menu).add_component<engine::AudioSource>();

    engine::Object& lroot = scene.create_object("livings_controller");
    auto& lc = lroot.add_component<livings_controller>();
    lc.Splat_Parents = &scene.create_object("Splat_Parents");
    lc.Walls = {&g, &u, &l, &r};
    auto walls = std::make_shared<Walls_Data>();
    walls->splat_Right_Min_X = right - 0.2f;
    walls->splat_Right_Max_X = right + 0.2f;
    walls->splat_Up_Min_Y = top - 0.2f;
    walls->splat_Up_Max_Y = top + 0.2f;
    auto human = content::human_ragdoll_template(walls);
    for (int i = 0; i < kRagdolls; ++i) {
      const engine::Vec2 p{static_cast<float>(i) * 0.9f, floor + content::kHumanSoleDepth + 0.01f};
      auto* body = scene.spawn(*human, p, 0.0f, &lroot).get_component<Body_Controller>();
      lc.Livings.emplace_back(body);
      body->Set_Up_Body(&lc);
    }

    props = &scene.create_object("props_controller").add_component<props_controller>();
    props->livings = &lc;
    content::set_up_blast(*props);
    props->bombEffect_Right_X = right;
    // Swords, guns and explosives in rows above the ragdolls' heads.
    const content::TemplateList* kinds[] = {&content::sword_templates(), &content::gun_templates(),
                                            &content::explosive_templates()};
    for (int i = 0; i < kProps; ++i) {
      const auto& list = *kinds[i % 3];
      const auto& tpl = *list[static_cast<std::size_t>(i / 3) % (list.size() - (i % 3 == 2))];
      const engine::Vec2 p{static_cast<float>(i / 2) * 1.2f,
                           2.0f + static_cast<float>(i % 2) * 3.0f};
      place(tpl, p);
    }
    engine::Object& bomb = place(*content::explosive_templates().back(), {90.0f, -3.5f});
    atomic = bomb.get_component<VFX_controller>();
    atomic->activate_Delay = 0.0f;
    rt.run_frame(0.0f, 0.0f);  // lifecycle starts, joints made
  }

  engine::Object& place(const engine::Template& tpl, engine::Vec2 p) {
    engine::Object& o = rt.scene().spawn(tpl, p, 0.0f, &props->object());
    if (auto* it = o.get_component<item>()) {
      props->props.emplace_back(it);
      it->set_Prop(props);
    }
    return o;
  }

  [[nodiscard]] bool any_nan() const {
    bool bad = false;
    engine::for_each_object([&](engine::Object& o) {
      const engine::Vec2 p = o.position();
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) bad = true;
    });
    return bad;
  }
};

// The blast scene's world in plain Box2D as it stands between two frames: every body with
// its pose and speed, fixtures, hinges with their break checks, and balances as a plain loop;
// each ragdoll's parts kept apart by a group of their own, as the game keeps them.
struct RawCopy {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<bench::RawHold> holds;
  std::vector<bench::RawBreak> breakables;

  explicit RawCopy(BlastScene& s) {
    std::map<const b2Body*, int> group;
    int k = 0;
    for (Body_Controller* body : engine::find_objects_of_type<Body_Controller>()) {
      std::vector<engine::Rigidbody*> rbs;
      body->object().get_components_in_children<engine::Rigidbody>(rbs);
      --k;
      for (engine::Rigidbody* rb : rbs)
        if (rb->native()) group[rb->native()] = k;
    }
    std::map<const b2Body*, b2Body*> clone;
    b2World& src = *s.rt.physics().native();
    world.SetContinuousPhysics(src.GetContinuousPhysics());
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
      auto g = group.find(b);
      clone[b] = bench::copy_body(world, *b, g == group.end() ? 0 : g->second);
    }
    std::map<const b2Joint*, float> limits;
    for (engine::HingeJoint* h : engine::find_objects_of_type<engine::HingeJoint>())
      if (h->native()) limits[h->native()] = h->break_force * h->break_force;
    for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
      if (j->GetType() != e_revoluteJoint) continue;
      auto* r = static_cast<b2RevoluteJoint*>(j);
      auto limit = limits.find(j);
      breakables.push_back(
          {bench::copy_hinge(world, *r, clone[r->GetBodyA()], clone[r->GetBodyB()]),
           limit == limits.end() ? std::numeric_limits<float>::infinity() : limit->second});
    }
    for (Balance* bl : engine::find_objects_of_type<Balance>()) {
      auto* rb = bl->object().get_component<engine::Rigidbody>();
      if (rb && rb->native() && clone.count(rb->native()))
        holds.push_back({clone[rb->native()], bl->targetRotation, bl->force});
    }
  }

  void step() { benchmark::DoNotOptimize(bench::raw_step(world, kFrame, holds, breakables)); }
};

double blast_flight_raw_ms = 0.0, blast_flight_game_ms = 0.0;

double atomic_blast_frame_ratio() {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  BlastScene s;
  for (int i = 0; i < kSettleFrames; ++i) s.rt.run_frame(kFrame, kFrame);
  std::vector<double> before;
  for (int i = 0; i < kMeasuredFrames; ++i) {
    auto t0 = Clock::now();
    s.rt.run_frame(kFrame, kFrame);
    before.push_back(ms(Clock::now() - t0));
  }
  s.atomic->item_Activate();
  // The fuse of length 0 burns out in the next frame: that frame carries the blast, the one
  // after it the pushes.
  auto t0 = Clock::now();
  s.rt.run_frame(kFrame, kFrame);
  auto t1 = Clock::now();
  s.rt.run_frame(kFrame, kFrame);
  auto t2 = Clock::now();
  const bool exploded = !s.atomic->bomb_timer;
  // The first frame in which the blasted bodies fly, against raw Box2D stepping the same
  // world from the same state (copied between the frames, outside the timing).
  {
    RawCopy raw(s);
    auto r0 = Clock::now();
    s.rt.run_frame(kFrame, kFrame);
    auto r1 = Clock::now();
    raw.world.SetContinuousPhysics(s.rt.physics().native()->GetContinuousPhysics());
    raw.step();
    auto r2 = Clock::now();
    blast_flight_game_ms = ms(r1 - r0);
    blast_flight_raw_ms = ms(r2 - r1);
  }
  for (int i = 0; i < kAfterFrames; ++i) s.rt.run_frame(kFrame, kFrame);
  const double base = bench::median(before);
  const double blast = ms(t1 - t0), push = ms(t2 - t1);
  if (std::getenv("BLAST_BENCH_DETAIL"))
    std::printf(
        "atomic blast ms: median frame %.3f, blast frame %.3f, next frame %.3f, flight frame "
        "%.3f, raw flight step %.3f\n",
        base, blast, push, blast_flight_game_ms, blast_flight_raw_ms);
  if (!exploded) {
    std::printf("atomic blast: the bomb did not go off\n");
    return std::nan("");
  }
  if (s.any_nan()) {
    std::printf("atomic blast: NaN position after the blast\n");
    return std::nan("");
  }
  return base > 0.0 ? std::max(blast, push) / base : 0.0;
}

// One round: the scene takes seconds to build and settle. Both lines come from that round.
bench::Figure blast_round() {
  static const bench::Figure f = bench::rounds(1, atomic_blast_frame_ratio);
  return f;
}
const bench::RegisterFigure kBlastRatio{"atomic blast frame ratio", [] { return blast_round(); }};
const bench::RegisterFigure kBlastRaw{
    "atomic blast frame/raw ratio", [] {
      blast_round();
      return bench::Figure{blast_flight_raw_ms > 0 ? blast_flight_game_ms / blast_flight_raw_ms
                                                   : 0};
    }};

}  // namespace
