// Human ragdolls: the game's full physics step (bodies, balances, segments) against a raw
// Box2D world cloned from the same bodies and joints, whose balance moves and joint breaks
// are done by plain code, measured side by side in one run. Also the first step after a
// spawn, a limp pile, whole frames with drawing against a bare SDL loop, and memory.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bare_draw.h"
#include "bench/bench_util.h"
#include "bench/raw_world.h"
#include "bodies/Balance.h"
#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/mid_chest_Joint.h"
#include "content/ragdoll_templates.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/frontend.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "props/livings_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRagdolls = 100;
constexpr int kMemoryRagdolls = 200;
constexpr float kSpacing = 0.9f;  // apart enough that neighbours never touch
constexpr float kFloorTop = 0.0f;
// Standing ragdolls in rows of at most this many, each row on a floor of its own below the
// last, so that every count stays inside the world's bounds (+-1000) that the game keeps.
constexpr int kRowLength = 1000;
constexpr float kRowGap = 5.0f;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 50;
constexpr int kMeasuredSteps = 200;
constexpr int kRounds = 3;
constexpr int kScreenW = 1280, kScreenH = 720;

double ms_of(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

enum class Layout { Standing, Pile };

engine::Vec2 spawn_point(Layout layout, int i) {
  if (layout == Layout::Standing)
    return {static_cast<float>(i % kRowLength) * kSpacing,
            kFloorTop - static_cast<float>(i / kRowLength) * kRowGap + content::kHumanSoleDepth +
                0.01f};
  // Ten columns, stacked two and a half units apart: they fall onto each other.
  int col = i % 10, row = i / 10;
  return {static_cast<float>(col) * 0.7f + (row % 2) * 0.3f,
          kFloorTop + content::kHumanSoleDepth + 0.5f + static_cast<float>(row) * 2.5f};
}

struct GameScene {
  engine::Runtime rt;
  engine::Runtime::Bind bind{rt};
  std::vector<Body_Controller*> bodies;  // as spawned
  std::vector<engine::Ref<Body_Controller>> refs;
  /// The ragdolls the world's bounds have not taken away.
  [[nodiscard]] std::vector<Body_Controller*> live() const {
    std::vector<Body_Controller*> out;
    for (const auto& r : refs)
      if (Body_Controller* b = r.get(); b && b->chest_Joint.get() && b->chest_Joint->rb.get())
        out.push_back(b);
    return out;
  }
  engine::Camera* camera = nullptr;

  GameScene(int count, Layout layout = Layout::Standing) {
    engine::Scene& scene = rt.scene();
    const bool standing = layout == Layout::Standing;
    const int per_row = standing ? std::min(count, kRowLength) : count;
    const int rows = standing ? std::max(1, (count + kRowLength - 1) / kRowLength) : 1;
    float width = standing ? static_cast<float>(per_row) * kSpacing + 20.0f : 40.0f;
    std::vector<engine::Object*> grounds;
    for (int r = 0; r < rows; ++r) {
      engine::Object& ground = scene.create_object("ground");
      ground.tag = "wall";
      ground.set_position(
          {width * 0.5f - 10.0f, kFloorTop - static_cast<float>(r) * kRowGap - 1.0f});
      ground.add_component<engine::BoxCollider>(engine::Vec2{width, 2.0f});
      grounds.push_back(&ground);
    }
    engine::Object& root = scene.create_object("livings_controller");
    auto& lc = root.add_component<livings_controller>();
    lc.Splat_Parents = &scene.create_object("Splat_Parents");
    lc.Walls.assign(grounds.begin(), grounds.end());
    auto tpl = content::human_ragdoll_template(std::make_shared<Walls_Data>());
    for (int i = 0; i < count; ++i) {
      auto* body =
          scene.spawn(*tpl, spawn_point(layout, i), 0.0f, &root).get_component<Body_Controller>();
      lc.Livings.emplace_back(body);
      body->Set_Up_Body(&lc);
      bodies.push_back(body);
      refs.emplace_back(body);
    }
    // A view that holds every ragdoll, for the frames that draw.
    float span = standing ? static_cast<float>(per_row) * kSpacing : 8.0f;
    engine::Object& cam = scene.create_object("Main Camera");
    cam.tag = "MainCamera";
    cam.set_position({span * 0.5f, 1.0f - static_cast<float>(rows - 1) * kRowGap * 0.5f});
    camera = &cam.add_component<engine::Camera>();
    camera->orthographic_size =
        std::max(2.0f, (span + 2.0f) * 0.5f * static_cast<float>(kScreenH) / kScreenW);
    rt.run_frame(0.0f, 0.0f);  // lifecycle starts, joints made
    // Limp: the balances exist only once started, so they are taken away after that.
    if (layout == Layout::Pile) {
      for (Body_Controller* b : bodies) b->Body_Lost_Balance();
      rt.run_frame(0.0f, 0.0f);
    }
  }
  void step() { rt.run_fixed_step(); }
};

// The same world in plain Box2D: bodies, fixtures and joints copied from the game's world,
// collisions inside one ragdoll filtered by group, balances and breaks in plain loops. It
// follows the game's removals (the world's bounds take far ragdolls away), so that both
// worlds hold the same bodies.
struct RawScene {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<bench::RawHold> balances;
  std::vector<bench::RawBreak> breakables;
  std::map<const b2Body*, b2Body*> clone;
  struct Part {
    engine::Ref<engine::Rigidbody> game;
    b2Body* raw;
  };
  std::vector<Part> parts;

  explicit RawScene(GameScene& game) {
    const std::vector<Body_Controller*> bodies = game.live();
    std::map<const b2Body*, int> group;
    std::map<const b2Body*, engine::Rigidbody*> owner;
    std::map<const b2Joint*, b2Joint*> joint_clone;
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      auto mark = [&](engine::Rigidbody* rb) {
        if (!rb || !rb->native()) return;
        group[rb->native()] = -static_cast<int>(k + 1);
        owner[rb->native()] = rb;
      };
      for (const auto& l : bodies[k]->Body_Joints)
        if (l.get()) mark(l->rb.get());
      mark(bodies[k]->chest_Joint->rb.get());
    }
    b2World& src = *game.rt.physics().native();
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
      auto g = group.find(b);
      b2Body* c = bench::copy_body(world, *b, g == group.end() ? 0 : g->second);
      clone[b] = c;
      if (auto o = owner.find(b); o != owner.end()) parts.push_back({o->second, c});
    }
    for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
      if (j->GetType() != e_revoluteJoint) continue;
      auto* r = static_cast<b2RevoluteJoint*>(j);
      joint_clone[j] = bench::copy_hinge(world, *r, clone[r->GetBodyA()], clone[r->GetBodyB()]);
    }
    for (Body_Controller* body : bodies)
      for (const auto& l : body->Body_Joints)
        if (engine::HingeJoint* h = l.get() ? l->joint.get() : nullptr;
            h && joint_clone.count(h->native()))
          breakables.push_back({joint_clone[h->native()], h->break_force * h->break_force});
    for (Body_Controller* body : bodies) {
      auto add = [&](engine::Rigidbody* rb, Balance* bl) {
        if (bl && rb && clone.count(rb->native()))
          balances.push_back({clone[rb->native()], bl->targetRotation, bl->force});
      };
      for (const auto& l : body->Body_Joints)
        if (l.get()) add(l->rb.get(), l->get_Balance());
      add(body->chest_Joint->rb.get(), body->chest_Joint->get_Balance());
    }
  }

  /// The continuous pass as the game's last step had it (off in a crowd).
  void same_settings(GameScene& game) {
    world.SetContinuousPhysics(game.rt.physics().native()->GetContinuousPhysics());
  }

  /// Bodies the game's last frame took away, taken away here too; returns them (gone).
  std::vector<const b2Body*> follow(GameScene& game) {
    std::vector<const b2Body*> gone;
    // Nothing to look for while the game's world holds as many bodies as this one.
    if (game.rt.physics().native()->GetBodyCount() == world.GetBodyCount()) return gone;
    std::erase_if(parts, [&](const Part& p) {
      engine::Rigidbody* rb = p.game.get();
      if (rb && rb->native()) return false;
      for (b2JointEdge* e = p.raw->GetJointList(); e; e = e->next)
        std::erase_if(breakables, [&](const bench::RawBreak& b) { return b.joint == e->joint; });
      std::erase_if(balances, [&](const bench::RawHold& h) { return h.body == p.raw; });
      for (auto it = clone.begin(); it != clone.end();)
        it = it->second == p.raw ? clone.erase(it) : std::next(it);
      gone.push_back(p.raw);
      world.DestroyBody(p.raw);
      return true;
    });
    return gone;
  }

  void step() { benchmark::DoNotOptimize(bench::raw_step(world, kStep, balances, breakables)); }
};

bool any_awake(b2World& w) {
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody && b->IsAwake()) return true;
  return false;
}

// The sprites of the game's ragdolls as a bare loop draws them: texture, size and the raw
// body they sit on.
std::vector<bench::BareSprite> bare_sprites(GameScene& game,
                                            const std::map<const b2Body*, b2Body*>* clone) {
  std::vector<bench::BareSprite> out;
  for (Body_Controller* body : game.bodies) {
    std::vector<engine::Sprite*> sprites;
    body->object().get_components_in_children<engine::Sprite>(sprites);
    for (engine::Sprite* s : sprites) {
      auto* rb = s->object().get_component<engine::Rigidbody>();
      if (!rb || !rb->native()) continue;
      b2Body* b = rb->native();
      if (clone) b = clone->at(b);
      out.push_back({s->texture.data(), b, s->size, s->offset, s->color, s->order});
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
  return out;
}

// ---- step ratios -------------------------------------------------------------------------

double step_ratio_round(int count) {
  GameScene game(count);
  RawScene raw(game);
  std::vector<double> game_ms, raw_ms;
  for (int i = 0; i < kSettleSteps + kMeasuredSteps; ++i) {
    auto t0 = Clock::now();
    game.step();
    raw.same_settings(game);
    auto t1 = Clock::now();
    raw.step();
    auto t2 = Clock::now();
    if (i < kSettleSteps) continue;
    game_ms.push_back(ms_of(t1 - t0));
    raw_ms.push_back(ms_of(t2 - t1));
  }
  double g = bench::median(game_ms), r = bench::median(raw_ms);
  if (std::getenv("RAGDOLL_BENCH_DETAIL"))
    std::printf("ragdoll step ms at %d (medians): game %.3f raw %.3f\n", count, g, r);
  return r > 0.0 ? g / r : 0.0;
}

// Limp ragdolls falling into a pile. A pile is chaotic: two worlds stepped apart for long end
// in different heaps (a tenth fewer contacts in one of them), so the raw world is copied from
// the game's again every kFlopWindow steps and a few steps soon after each copy are compared,
// from the same state; only while bodies are awake. Later in a window the copy grows cheaper
// (its fresh fat boxes overlap less), so the window stays short.
constexpr int kFlopWindow = 50;
constexpr int kFlopSkipped = 6;
constexpr int kFlopCompared = 8;
double flop_ratio_round() {
  GameScene game(kRagdolls, Layout::Pile);
  if (!RawScene(game).balances.empty()) {
    std::printf("flop: %zu balances left in a limp scene\n", RawScene(game).balances.size());
    return std::nan("");
  }
  std::vector<double> game_ms, raw_ms;
  std::unique_ptr<RawScene> raw;
  b2World& gw = *game.rt.physics().native();
  for (int i = 0; i < 1500; ++i) {
    const int in_window = i % kFlopWindow;
    if (in_window == 0) raw = std::make_unique<RawScene>(game);
    if (!any_awake(gw)) break;
    auto t0 = Clock::now();
    game.step();
    auto t1 = Clock::now();
    raw->follow(game);
    raw->same_settings(game);
    auto t2 = Clock::now();
    raw->step();
    auto t3 = Clock::now();
    // The copy's first steps make its contacts and their first manifolds, and cost it less or
    // more than a world that has been running: left out.
    if (in_window < kFlopSkipped || in_window >= kFlopSkipped + kFlopCompared ||
        !any_awake(raw->world))
      continue;
    game_ms.push_back(ms_of(t1 - t0));
    raw_ms.push_back(ms_of(t3 - t2));
    if (std::getenv("RAGDOLL_BENCH_DETAIL") && in_window == kFlopSkipped + kFlopCompared - 1)
      std::printf("flop step %d: contacts game %d raw %d, ms %.3f %.3f\n", i, gw.GetContactCount(),
                  raw->world.GetContactCount(), game_ms.back(), raw_ms.back());
  }
  double r = bench::median(raw_ms);
  return r > 0.0 ? bench::median(game_ms) / r : 0.0;
}

// The first step after spawning: every new pair of boxes meets the contact filter.
double first_step_round(int count) {
  GameScene game(count);
  RawScene raw(game);
  auto t0 = Clock::now();
  game.step();
  raw.same_settings(game);
  auto t1 = Clock::now();
  raw.step();
  auto t2 = Clock::now();
  double r = ms_of(t2 - t1);
  return r > 0.0 ? ms_of(t1 - t0) / r : 0.0;
}

// ---- frames with drawing -----------------------------------------------------------------

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;

// Median ms of a whole game frame (input, steps, updates, drawing) and of the raw frame
// (steps at the same fixed rate, a bare SDL loop over the same sprites).
struct FrameCost {
  double game_ms, raw_ms;
};

FrameCost frame_cost(int count, int frames) {
  GameScene game(count);
  RawScene raw(game);
  auto renderer = engine::Renderer::create_offscreen(kScreenW, kScreenH);
  bench::BareDraw bare(kScreenW, kScreenH);
  if (!renderer || !bare.ok()) return {0, 0};
  game.rt.screen_width = kScreenW;
  game.rt.screen_height = kScreenH;
  auto sprites = bare_sprites(game, &raw.clone);
  engine::Vec2 cam_pos = game.camera->object().position();
  float cam_size = game.camera->orthographic_size;
  engine::Color bg = game.camera->background;
  std::vector<double> game_ms, raw_ms;
  float acc = 0.0f;
  for (int f = 0; f < frames + 20; ++f) {
    auto t0 = Clock::now();
    // The pointer wanders over the scene, as a player's hand does.
    game.rt.input().feed_pointer_move(
        {640.0f + 200.0f * std::sin(static_cast<float>(f) * 0.05f), 360.0f});
    game.rt.run_frame(kFrame, kFrame);
    engine::render_frame(*renderer, game.rt);
    auto t1 = Clock::now();
    acc += kFrame;
    for (const b2Body* b : raw.follow(game))
      std::erase_if(sprites, [b](const bench::BareSprite& s) { return s.body == b; });
    raw.same_settings(game);
    while (acc >= kStep) {
      raw.step();
      acc -= kStep;
    }
    bare.draw(sprites, cam_pos, cam_size, bg);
    auto t2 = Clock::now();
    if (f < 20) continue;
    game_ms.push_back(ms_of(t1 - t0));
    raw_ms.push_back(ms_of(t2 - t1));
  }
  return {bench::median(game_ms), bench::median(raw_ms)};
}

// The largest count whose median frame is within the budget, by bisection between counts
// that fit and counts that do not (to within 5 ragdolls); `of` picks game or raw.
int capacity_by_search(double FrameCost::*of) {
  auto fits = [&](int n) { return frame_cost(n, 60).*of <= kBudgetMs; };
  int lo = 0, hi = 50;
  while (hi < 3200 && fits(hi)) {
    lo = hi;
    hi *= 2;
  }
  while (hi - lo > 5) {
    int mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

// Ragdolls that fit in one 60 Hz frame in the game over those in the raw world, each found
// by search.
double frame_capacity_round() {
  int game = capacity_by_search(&FrameCost::game_ms);
  int raw = capacity_by_search(&FrameCost::raw_ms);
  if (std::getenv("RAGDOLL_BENCH_DETAIL"))
    std::printf("frame capacity: game %d, raw %d ragdolls\n", game, raw);
  return raw > 0 ? static_cast<double>(game) / raw : 0.0;
}

// Drawing only: the engine's renderer against the bare loop, same poses, same target.
double draw_ratio_round(int count) {
  GameScene game(count);
  auto renderer = engine::Renderer::create_offscreen(kScreenW, kScreenH);
  bench::BareDraw bare(kScreenW, kScreenH);
  if (!renderer || !bare.ok()) return 0.0;
  game.rt.screen_width = kScreenW;
  game.rt.screen_height = kScreenH;
  for (int i = 0; i < 10; ++i) game.step();
  auto sprites = bare_sprites(game, nullptr);
  engine::Vec2 cam_pos = game.camera->object().position();
  float cam_size = game.camera->orthographic_size;
  engine::Color bg = game.camera->background;
  std::vector<double> game_ms, raw_ms;
  for (int f = 0; f < 60; ++f) {
    auto t0 = Clock::now();
    engine::render_frame(*renderer, game.rt);
    auto t1 = Clock::now();
    bare.draw(sprites, cam_pos, cam_size, bg);
    auto t2 = Clock::now();
    if (f < 5) continue;
    game_ms.push_back(ms_of(t1 - t0));
    raw_ms.push_back(ms_of(t2 - t1));
  }
  double r = bench::median(raw_ms);
  std::size_t drawn = 0;
  for (Body_Controller* body : game.bodies) {
    std::vector<engine::Sprite*> all;
    body->object().get_components_in_children<engine::Sprite>(all);
    for (engine::Sprite* sp : all)
      if (sp->is_active_and_enabled() && sp->color.a > 0.0f) ++drawn;
  }
  if (std::getenv("RAGDOLL_BENCH_DETAIL"))
    std::printf("draw ms at %d: engine %.3f (%zu sprites) bare %.3f (%zu sprites)\n", count,
                bench::median(game_ms), drawn, r, sprites.size());
  return r > 0.0 ? bench::median(game_ms) / r : 0.0;
}

// ---- memory ------------------------------------------------------------------------------

long read_vm_hwm_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Runs fn in a forked child (a fresh heap, the benchmarks' own memory not counted) and
// returns the double it reports, or -1.
template <class F>
double in_child(F fn) {
  int fds[2];
  if (pipe(fds) != 0) return -1.0;
  pid_t pid = fork();
  if (pid < 0) return -1.0;
  if (pid == 0) {
    close(fds[0]);
    double v = fn();
    ssize_t n = write(fds[1], &v, sizeof v);
    close(fds[1]);
    _exit(n == sizeof v ? 0 : 1);
  }
  close(fds[1]);
  double v = -1.0;
  ssize_t n = read(fds[0], &v, sizeof v);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return n == sizeof v ? v : -1.0;
}

double ragdoll_peak_memory_mb() {
  return in_child([] {
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    long kb = -1;
    {
      GameScene scene(kMemoryRagdolls);
      for (int i = 0; i < 100; ++i) scene.step();
      kb = read_vm_hwm_kb();
    }
    return kb >= 0 ? static_cast<double>(kb) / 1024.0 : -1.0;
  });
}

// Heap in use per ragdoll: the whole game scene, against the raw Box2D world of the same
// bodies and joints. Run in a fresh process of its own.
double heap_ratio_child() {
  auto in_use = [] { return static_cast<double>(mallinfo2().uordblks); };
  {
    // Sounds and textures are made once per process, not per ragdoll: made before counting.
    GameScene warm(1);
    warm.step();
  }
  double before = in_use();
  auto game = std::make_unique<GameScene>(kMemoryRagdolls);
  for (int i = 0; i < 5; ++i) game->step();
  double after_game = in_use();
  auto raw = std::make_unique<RawScene>(*game);
  raw->clone.clear();  // the cloning map is not part of the world
  raw->step();
  double after_raw = in_use();
  double game_bytes = after_game - before, raw_bytes = after_raw - after_game;
  if (std::getenv("RAGDOLL_BENCH_DETAIL"))
    std::fprintf(stderr, "heap per ragdoll: game %.0f B, raw %.0f B\n",
                 game_bytes / kMemoryRagdolls, raw_bytes / kMemoryRagdolls);
  return raw_bytes > 0.0 ? game_bytes / raw_bytes : -1.0;
}
const bench::RegisterChild kHeapChild{"heap", heap_ratio_child};

void BM_RagdollGameStep(benchmark::State& state) {
  GameScene game(kRagdolls);
  for (int i = 0; i < kSettleSteps; ++i) game.step();
  for (auto _ : state) game.step();
}
BENCHMARK(BM_RagdollGameStep)->Unit(benchmark::kMillisecond);

void BM_RagdollRawStep(benchmark::State& state) {
  GameScene game(kRagdolls);
  RawScene raw(game);
  for (int i = 0; i < kSettleSteps; ++i) raw.step();
  for (auto _ : state) raw.step();
}
BENCHMARK(BM_RagdollRawStep)->Unit(benchmark::kMillisecond);

bench::Figure step_figure(int n) {
  return bench::rounds(kRounds, [n] { return step_ratio_round(n); });
}

const bench::RegisterFigure kStep50{"ragdoll/raw step ratio 50", [] { return step_figure(50); }};
const bench::RegisterFigure kStep100{"ragdoll/raw step ratio 100", [] { return step_figure(100); }};
const bench::RegisterFigure kStep200{"ragdoll/raw step ratio 200", [] { return step_figure(200); }};
const bench::RegisterFigure kStep400{"ragdoll/raw step ratio 400", [] { return step_figure(400); }};
const bench::RegisterFigure kFlop{"ragdoll/raw flop ratio",
                                  [] { return bench::rounds(kRounds, flop_ratio_round); }};
const bench::RegisterFigure kFirst{
    "ragdoll/raw first step ratio 400",
    [] { return bench::rounds(kRounds, [] { return first_step_round(400); }); }};
const bench::RegisterFigure kCapacity{
    "ragdoll frame capacity ratio", [] { return bench::rounds(kRounds, frame_capacity_round); },
    "a count over a count: the game's frame also runs its components and draws its UI, so "
    "fewer ragdolls may fit in it"};
const bench::RegisterFigure kDraw{
    "draw/bare sprite ratio 200",
    [] { return bench::rounds(kRounds, [] { return draw_ratio_round(200); }); }};
const bench::RegisterFigure kHeap{
    "ragdoll heap per body game/raw",
    [] { return bench::rounds(kRounds, [] { return bench::run_in_fresh_process("heap"); }); }};
const bench::RegisterFigure kMemory{"ragdoll/peak memory MB",
                                    [] { return bench::Figure{ragdoll_peak_memory_mb()}; }};

}  // namespace
