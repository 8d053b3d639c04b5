// A pile: human ragdolls dropped through the sandbox's own spawn path (the side bar's drag
// and release) into scene 1's room, a wave at a time, and measured once they have settled
// into a heap. A raw Box2D world is built beside it from the same spawns, and follows the
// game's joint breaks and lost balances as they happen; its balances and break checks are
// plain loops. Whole frames are measured with the game's headless drawing at the default
// zoom, against raw steps and the bare SDL loop over the same sprites.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bare_draw.h"
#include "bench/bench_util.h"
#include "bench/raw_world.h"
#include "bodies/Balance.h"
#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/mid_chest_Joint.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/fast_sweep.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/frontend.h"
#include "engine/runtime/runtime.h"
#include "engine/store/sqlite_store.h"
#include "props/livings_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenW = 1280, kScreenH = 720;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWave = 25;           // ragdolls dropped at once, in one row across the room
constexpr int kWaveFrames = 60;     // a second for a wave to land before the next
constexpr int kSettleFrames = 120;  // two seconds before a count is measured
constexpr int kMeasured = 60;
constexpr int kMaxPile = 800;
constexpr int kRounds = 3;

double ms_of(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

bool detail() {
  return std::getenv("PILE_BENCH_DETAIL") != nullptr;
}

// The real sandbox: scene 1 with its camera, side bar, sounds and (optionally) a store.
struct PileGame {
  engine::Runtime rt;
  // Lookups made outside a frame (the camera, the livings) go to this runtime.
  engine::Runtime::Bind bind{rt};
  livings_controller* livings = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Vec2 camera_at;
  float camera_size = 0.0f;

  explicit PileGame(const std::filesystem::path& store_dir = {}) {
    rt.screen_width = kScreenW;
    rt.screen_height = kScreenH;
    if (!store_dir.empty()) {
      std::filesystem::create_directories(store_dir);
      if (auto store =
              engine::SqliteStore::open(store_dir / engine::SqliteStore::kFileName, nullptr))
        rt.set_store(std::move(store));
    }
    content::register_game_sounds();
    content::register_scenes(rt);
    rt.load_scene(1);
    rt.run_frame(0.0f, 0.0f);
    livings = engine::find_object_of_type<livings_controller>();
    renderer = engine::Renderer::create_offscreen(kScreenW, kScreenH);
    if (engine::Camera* cam = engine::Camera::main()) {
      camera_at = cam->object().position();
      camera_size = cam->orthographic_size;
    }
  }
  [[nodiscard]] bool ok() const { return livings && renderer && engine::Camera::main(); }

  /// One ragdoll at a world point, as the side bar drops one: picked up at the pointer, let go.
  void spawn(engine::Vec2 at) {
    engine::Camera* cam = engine::Camera::main();
    rt.input().feed_pointer_move(cam->world_to_screen(at));
    rt.run_frame(0.0f, 0.0f);
    livings->new_Living_Drag_Begin(0);
    livings->living_Drag_Released();
  }
  void frame(bool draw) {
    rt.run_frame(kFrame, kFrame);
    if (draw) engine::render_frame(*renderer, rt);
  }
  [[nodiscard]] int count() const { return static_cast<int>(livings->Livings.size()); }
};

// The same bodies in plain Box2D, following the game's spawns, breaks and lost balances.
struct RawPile {
  b2World world{b2Vec2(0.0f, -9.81f)};
  struct Part {
    engine::Ref<engine::Rigidbody> game;
    b2Body* raw;
  };
  std::vector<Part> parts;
  std::unordered_map<const b2Body*, b2Body*> clone;  // game body to raw, while both live
  struct Hold {
    engine::Ref<Balance> game;
    bench::RawHold raw;
  };
  std::vector<Hold> holds;
  struct Link {
    engine::Ref<engine::HingeJoint> game;
    b2Joint* raw;
    float break_sq;
  };
  std::vector<bench::RawBreak> breaks;  // the links' checks, made again when links change
  bool links_changed = true;
  std::vector<Link> links;
  int ragdolls = 0;
  std::vector<bench::BareSprite> sprites;

  /// The static walls, once.
  void copy_walls(engine::Runtime& rt) {
    for (b2Body* b = rt.physics().native()->GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_staticBody && b->GetFixtureList())
        clone[b] = bench::copy_body(world, *b);
  }

  /// Ragdolls the game has and this world has not yet.
  void copy_new(PileGame& g) {
    for (int k = ragdolls; k < g.count(); ++k) {
      Body_Controller* body = g.livings->Livings[static_cast<std::size_t>(k)].get();
      if (!body) continue;
      const int group = -1000 - k;
      std::vector<engine::Rigidbody*> rbs;
      body->object().get_components_in_children<engine::Rigidbody>(rbs);
      for (engine::Rigidbody* rb : rbs) {
        if (!rb->native()) continue;
        b2Body* c = bench::copy_body(world, *rb->native(), group);
        clone[rb->native()] = c;
        parts.push_back({rb, c});
      }
      std::vector<engine::HingeJoint*> joints;
      body->object().get_components_in_children<engine::HingeJoint>(joints);
      for (engine::HingeJoint* h : joints) {
        b2Joint* j = h->native();
        if (!j || j->GetType() != e_revoluteJoint) continue;
        auto* r = static_cast<b2RevoluteJoint*>(j);
        auto a = clone.find(r->GetBodyA()), b = clone.find(r->GetBodyB());
        if (a == clone.end() || b == clone.end()) continue;
        links.push_back({h, bench::copy_hinge(world, *r, a->second, b->second),
                         h->break_force * h->break_force});
        links_changed = true;
      }
      std::vector<Balance*> balances;
      body->object().get_components_in_children<Balance>(balances);
      for (Balance* bl : balances) {
        auto* rb = bl->object().get_component<engine::Rigidbody>();
        if (!rb || !rb->native() || !clone.count(rb->native())) continue;
        holds.push_back({bl, {clone[rb->native()], bl->targetRotation, bl->force}});
      }
      std::vector<engine::Sprite*> ss;
      body->object().get_components_in_children<engine::Sprite>(ss);
      for (engine::Sprite* s : ss) {
        auto* rb = s->object().get_component<engine::Rigidbody>();
        if (!rb || !rb->native() || !clone.count(rb->native())) continue;
        sprites.push_back(
            {s->texture.data(), clone[rb->native()], s->size, s->offset, s->color, s->order});
      }
    }
    ragdolls = g.count();
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
  }

  /// What the game's last frame broke or took away, done here too.
  void follow() {
    std::erase_if(holds, [](const Hold& h) { return !h.game.get(); });
    for (Hold& h : holds) {
      h.raw.target = h.game->targetRotation;
      h.raw.force = h.game->force;
    }
    std::erase_if(links, [&](const Link& l) {
      engine::HingeJoint* h = l.game.get();
      if (h && h->native()) return false;
      world.DestroyJoint(l.raw);
      links_changed = true;
      return true;
    });
    std::vector<b2Body*> gone;
    std::erase_if(parts, [&](const Part& p) {
      engine::Rigidbody* rb = p.game.get();
      if (rb && rb->native()) return false;
      gone.push_back(p.raw);
      return true;
    });
    if (gone.empty()) return;
    for (b2Body* b : gone) {
      for (b2JointEdge* e = b->GetJointList(); e; e = e->next)
        std::erase_if(links, [&](const Link& l) { return l.raw == e->joint; });
      links_changed = true;
      std::erase_if(holds, [&](const Hold& h) { return h.raw.body == b; });
      std::erase_if(sprites, [&](const bench::BareSprite& s) { return s.body == b; });
      world.DestroyBody(b);
    }
    for (auto it = clone.begin(); it != clone.end();) {
      bool dead = std::find(gone.begin(), gone.end(), it->second) != gone.end();
      it = dead ? clone.erase(it) : std::next(it);
    }
  }

  void step() {
    if (links_changed) {
      breaks.clear();
      for (const Link& l : links) breaks.push_back({l.raw, l.break_sq});
      links_changed = false;
    }
    for (Hold& h : holds) bench::turn(h.raw, kStep);
    world.Step(kStep, 8, 3);
    for (Hold& h : holds) bench::settle(h.raw);
    benchmark::DoNotOptimize(bench::over_limit(breaks, kStep));
  }
};

// The game and the raw world side by side, the raw world stepped at the game's fixed rate.
struct Pile {
  PileGame game;
  RawPile raw;
  bench::BareDraw bare{kScreenW, kScreenH};
  float acc = 0.0f;
  int next_column = 0;

  Pile() {
    if (game.ok()) raw.copy_walls(game.rt);
  }
  [[nodiscard]] bool ok() const { return game.ok() && bare.ok(); }

  // The raw world's continuous pass as the game's step sets it: off in a crowd.
  void same_collision_settings() {
    b2World& g = *game.rt.physics().native();
    raw.world.SetContinuousPhysics(g.GetContactCount() <= game.rt.physics().sweep_contact_budget());
  }
  void raw_frame() {
    acc += kFrame;
    while (acc >= kStep) {
      raw.step();
      acc -= kStep;
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game.frame(false);
      raw.follow();
      same_collision_settings();
      raw_frame();
    }
  }
  /// A row of kWave ragdolls across the room, high up, shifted a little each wave.
  void drop_wave() {
    const float shift = 0.45f * static_cast<float>(next_column++ % 3);
    for (int i = 0; i < kWave; ++i)
      game.spawn({-2.5f + shift + static_cast<float>(i) * 1.55f, 11.0f});
    game.rt.run_frame(0.0f, 0.0f);
    raw.copy_new(game);
    frames(kWaveFrames);
  }
};

struct Point {
  int n = 0;
  double game_frame_ms = 0, raw_default_frame_ms = 0, step_ratio = 0, game_step_ms = 0,
         raw_step_ms = 0;
  int contacts = 0;
};

// Median frame of the game (frame and drawing), of the raw world with Box2D's defaults (steps
// and the bare loop), and the median game and raw steps with the same collision settings.
Point measure(Pile& p, bool with_raw_frames) {
  Point pt;
  pt.n = p.game.count();
  pt.contacts = p.game.rt.physics().native()->GetContactCount();
  std::vector<double> g, r;
  for (int i = 0; i < kMeasured; ++i) {
    auto t0 = Clock::now();
    p.game.rt.run_fixed_step();
    auto t1 = Clock::now();
    p.raw.follow();
    p.same_collision_settings();
    auto t2 = Clock::now();
    p.raw.step();
    auto t3 = Clock::now();
    g.push_back(ms_of(t1 - t0));
    r.push_back(ms_of(t3 - t2));
  }
  pt.game_step_ms = bench::median(g);
  pt.raw_step_ms = bench::median(r);
  pt.step_ratio = pt.raw_step_ms > 0 ? pt.game_step_ms / pt.raw_step_ms : 0;
  g.clear();
  for (int i = 0; i < kMeasured; ++i) {
    auto t0 = Clock::now();
    p.game.frame(true);
    g.push_back(ms_of(Clock::now() - t0));
    p.raw.follow();
  }
  pt.game_frame_ms = bench::median(g);
  if (with_raw_frames) {
    p.raw.world.SetContinuousPhysics(true);  // Box2D's defaults
    r.clear();
    for (int i = 0; i < kMeasured; ++i) {
      auto t0 = Clock::now();
      p.raw_frame();
      p.bare.draw(p.raw.sprites, p.game.camera_at, p.game.camera_size, {0.55f, 0.7f, 0.85f, 1});
      r.push_back(ms_of(Clock::now() - t0));
    }
    pt.raw_default_frame_ms = bench::median(r);
  }
  if (detail())
    std::printf(
        "pile %d: %d contacts, game frame %.2f ms, raw frame (defaults) %.2f ms, steps game "
        "%.2f raw %.2f (same settings)\n",
        pt.n, pt.contacts, pt.game_frame_ms, pt.raw_default_frame_ms, pt.game_step_ms,
        pt.raw_step_ms);
  return pt;
}

// One round: a pile grown a wave at a time, measured at every count, until the game and the
// raw world both miss the frame budget (or kMaxPile). Capacity is the largest count measured
// whose median frame is within the budget, to the nearest wave.
struct Round {
  std::map<int, Point> points;
  int capacity = 0, raw_capacity = 0;
};

Round pile_round() {
  Round out;
  Pile p;
  if (!p.ok()) return out;
  bool raw_over = false, game_over = false;
  while (p.game.count() < kMaxPile && !(raw_over && game_over)) {
    p.drop_wave();
    p.frames(kSettleFrames);
    Point pt = measure(p, !raw_over);
    out.points[pt.n] = pt;
    if (pt.game_frame_ms <= kBudgetMs && !game_over)
      out.capacity = pt.n;
    else
      game_over = true;
    if (!raw_over && pt.raw_default_frame_ms <= kBudgetMs)
      out.raw_capacity = pt.n;
    else
      raw_over = true;
    // The counts the figures name are measured even when both are over the budget.
    if (raw_over && game_over && pt.n < 400) game_over = raw_over = false;
  }
  return out;
}

const std::vector<Round>& rounds() {
  static const std::vector<Round> all = [] {
    std::vector<Round> r;
    for (int i = 0; i < kRounds; ++i) r.push_back(pile_round());
    return r;
  }();
  return all;
}

bench::Figure over(const std::function<double(const Round&)>& f) {
  std::vector<double> v;
  for (const Round& r : rounds()) v.push_back(f(r));
  return bench::over_rounds(v);
}

double at(const Round& r, int n, double Point::*field) {
  auto it = r.points.find(n);
  return it == r.points.end() ? std::nan("") : it->second.*field;
}

const bench::RegisterFigure kFrame100{
    "pile frame ms 100",
    [] { return over([](const Round& r) { return at(r, 100, &Point::game_frame_ms); }); }};
const bench::RegisterFigure kFrame200{
    "pile frame ms 200",
    [] { return over([](const Round& r) { return at(r, 200, &Point::game_frame_ms); }); }};
const bench::RegisterFigure kFrame400{
    "pile frame ms 400",
    [] { return over([](const Round& r) { return at(r, 400, &Point::game_frame_ms); }); }};
const bench::RegisterFigure kRatio100{
    "pile step ratio 100",
    [] { return over([](const Round& r) { return at(r, 100, &Point::step_ratio); }); }};
const bench::RegisterFigure kRatio200{
    "pile step ratio 200",
    [] { return over([](const Round& r) { return at(r, 200, &Point::step_ratio); }); }};
const bench::RegisterFigure kRatio400{
    "pile step ratio 400",
    [] { return over([](const Round& r) { return at(r, 400, &Point::step_ratio); }); }};
const bench::RegisterFigure kCapacity{
    "pile capacity",
    [] { return over([](const Round& r) { return static_cast<double>(r.capacity); }); }};
const bench::RegisterFigure kRawCapacity{
    "raw pile capacity",
    [] { return over([](const Round& r) { return static_cast<double>(r.raw_capacity); }); }};

// ---- memory of the real game --------------------------------------------------------------

long vm_hwm_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The whole game in a fresh process: scene 1 with its side bar, sounds, a store on disk and
// the renderer drawing every frame, a pile of 200 dropped in.
double game_peak_memory_child() {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("ragyard_bench_store_" + std::to_string(::getpid()));
  double mb = -1.0;
  {
    PileGame g(dir);
    if (g.ok()) {
      while (g.count() < 200) {
        for (int i = 0; i < kWave; ++i) g.spawn({-2.5f + static_cast<float>(i) * 1.55f, 11.0f});
        for (int f = 0; f < kWaveFrames; ++f) g.frame(true);
      }
      for (int f = 0; f < kSettleFrames; ++f) g.frame(true);
      mb = static_cast<double>(vm_hwm_kb()) / 1024.0;
    }
  }
  std::filesystem::remove_all(dir);
  return mb;
}
const bench::RegisterChild kMemoryChild{"game_memory_200", game_peak_memory_child};
const bench::RegisterFigure kMemory{
    "game peak memory MB 200", [] {
      return bench::rounds(kRounds, [] { return bench::run_in_fresh_process("game_memory_200"); });
    }};

}  // namespace

namespace {
// A pile of 200 drawn for 600 frames, for a profiler: RAGYARD_BENCH_CHILD=pile_200_frames.
double pile_200_frames() {
  Pile p;
  if (!p.ok()) return -1.0;
  while (p.game.count() < 200) p.drop_wave();
  p.frames(kSettleFrames);
  std::vector<double> v, update, draw;
  for (int i = 0; i < 600; ++i) {
    auto t0 = Clock::now();
    p.game.rt.run_frame(kFrame, kFrame);
    auto t1 = Clock::now();
    engine::render_frame(*p.game.renderer, p.game.rt);
    auto t2 = Clock::now();
    v.push_back(ms_of(t2 - t0));
    update.push_back(ms_of(t1 - t0));
    draw.push_back(ms_of(t2 - t1));
  }
  std::fprintf(stderr, "pile 200: frame %.2f ms, update %.2f ms, draw %.2f ms (medians)\n",
               bench::median(v), bench::median(update), bench::median(draw));
  if (const char* shot = std::getenv("PILE_BENCH_SHOT")) p.game.renderer->save_png(shot);
  return bench::median(v);
}
const bench::RegisterChild kProfileChild{"pile_200_frames", pile_200_frames};
}  // namespace
