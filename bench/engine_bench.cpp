// 1000 dynamic boxes settling on static ground: the engine's full physics step (objects,
// bodies, colliders, one per-step component on each box) against a raw Box2D world of the
// same bodies, in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_util.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr float kBox = 0.5f;
constexpr float kGap = 0.6f;
constexpr float kStep = 0.02f;

engine::Vec2 box_position(int i) {
  int col = i % kColumns, row = i / kColumns;
  // Odd rows shifted by a quarter box so the pile topples and works the solver.
  float shift = (row % 2) * kBox * 0.25f;
  return {(static_cast<float>(col) - kColumns * 0.5f) * kGap + shift,
          1.0f + static_cast<float>(row) * kGap};
}

// The per-step work a game component does: read its body, keep a running value.
class Ticker : public engine::Component {
 public:
  float sum = 0.0f;
  engine::Rigidbody* rb = nullptr;
  void start() override { rb = get_component<engine::Rigidbody>(); }
  void fixed_update() override {
    if (rb) sum += rb->velocity().y;
  }
};

struct EngineScene {
  engine::Runtime rt;
  engine::Runtime::Bind bind{rt};
  EngineScene() {
    engine::Object& ground = rt.scene().create_object("ground");
    ground.set_position({0, -0.5f});
    ground.add_component<engine::BoxCollider>(engine::Vec2{100, 1});
    for (int i = 0; i < kColumns * kRows; ++i) {
      engine::Object& o = rt.scene().create_object("box");
      o.set_position(box_position(i));
      o.add_component<engine::Rigidbody>();
      o.add_component<engine::BoxCollider>(engine::Vec2{kBox, kBox});
      o.add_component<Ticker>();
    }
  }
  void step() { rt.run_fixed_step(); }
};

struct RawScene {
  b2World world{b2Vec2(0.0f, -9.81f)};
  RawScene() {
    b2BodyDef gd;
    gd.position.Set(0, -0.5f);
    b2Body* ground = world.CreateBody(&gd);
    b2PolygonShape gs;
    gs.SetAsBox(50, 0.5f);
    b2FixtureDef gf;
    gf.shape = &gs;
    gf.friction = 0.6f;
    ground->CreateFixture(&gf);
    for (int i = 0; i < kColumns * kRows; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      engine::Vec2 p = box_position(i);
      bd.position.Set(p.x, p.y);
      bd.angularDamping = 0.05f;
      b2Body* b = world.CreateBody(&bd);
      b2PolygonShape s;
      s.SetAsBox(kBox * 0.5f, kBox * 0.5f);
      b2FixtureDef fd;
      fd.shape = &s;
      fd.friction = 0.6f;
      fd.density = 1.0f / (kBox * kBox);  // mass 1, as the engine's default
      b->CreateFixture(&fd);
    }
  }
  void step() { world.Step(kStep, 8, 3); }
};

constexpr int kSettleSteps = 400;

void BM_EngineStep(benchmark::State& state) {
  auto scene = std::make_unique<EngineScene>();
  int n = 0;
  for (auto _ : state) {
    if (++n > kSettleSteps) {
      state.PauseTiming();
      scene = std::make_unique<EngineScene>();
      n = 1;
      state.ResumeTiming();
    }
    scene->step();
  }
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMillisecond);

void BM_RawStep(benchmark::State& state) {
  auto scene = std::make_unique<RawScene>();
  int n = 0;
  for (auto _ : state) {
    if (++n > kSettleSteps) {
      state.PauseTiming();
      scene = std::make_unique<RawScene>();
      n = 1;
      state.ResumeTiming();
    }
    scene->step();
  }
}
BENCHMARK(BM_RawStep)->Unit(benchmark::kMillisecond);

// Both worlds stepped in turn through one settling run; the median of the step times.
double engine_raw_round() {
  using Clock = std::chrono::steady_clock;
  std::vector<double> engine_times, raw_times;
  {
    EngineScene e;
    RawScene r;
    for (int i = 0; i < kSettleSteps; ++i) {
      auto t0 = Clock::now();
      e.step();
      auto t1 = Clock::now();
      r.step();
      auto t2 = Clock::now();
      engine_times.push_back(std::chrono::duration<double>(t1 - t0).count());
      raw_times.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
  }
  double raw = bench::median(raw_times);
  return raw > 0.0 ? bench::median(engine_times) / raw : 0.0;
}

const bench::RegisterFigure kRatio{"engine/raw step ratio",
                                   [] { return bench::rounds(3, engine_raw_round); }};

}  // namespace
