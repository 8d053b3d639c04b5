// An atomic blast over 200 standing ragdolls and 300 props: the frame in which the bomb goes
// off, and the frame after it where the pushes meet the solver, against the median frame of
// the same scene before it, in one run. The scene is checked for NaN positions afterwards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_util.h"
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
  for (int i = 0; i < kAfterFrames; ++i) s.rt.run_frame(kFrame, kFrame);
  const double base = bench::median(before);
  const double blast = ms(t1 - t0), push = ms(t2 - t1);
  if (std::getenv("BLAST_BENCH_DETAIL"))
    std::printf("atomic blast ms: median frame %.3f, blast frame %.3f, next frame %.3f\n", base,
                blast, push);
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

// One round: the scene takes seconds to build and settle.
const bench::RegisterFigure kBlastRatio{"atomic blast frame ratio",
                                        [] { return bench::rounds(1, atomic_blast_frame_ratio); }};

}  // namespace
