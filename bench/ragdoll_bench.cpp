// 100 human ragdolls standing on the ground: the game's full physics step (bodies, balances,
// segments) against a raw Box2D world cloned from the same bodies and joints, whose balance
// moves and joint breaks are done by plain code, in the same run. Also the peak memory of a
// headless scene of 200 ragdolls.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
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

#include "bench/bench_util.h"
#include "bodies/Balance.h"
#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/mid_chest_Joint.h"
#include "content/ragdoll_templates.h"
#include "engine/runtime/runtime.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "props/livings_controller.h"

namespace {

constexpr int kRagdolls = 100;
constexpr int kMemoryRagdolls = 200;
constexpr float kSpacing = 0.9f;  // apart enough that neighbours never touch
constexpr float kFloorTop = 0.0f;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 50;
constexpr int kMeasuredSteps = 300;

struct GameScene {
  engine::Runtime rt;
  std::vector<Body_Controller*> bodies;

  explicit GameScene(int count) {
    engine::Scene& scene = rt.scene();
    float width = static_cast<float>(count) * kSpacing + 20.0f;
    engine::Object& ground = scene.create_object("ground");
    ground.tag = "wall";
    ground.set_position({width * 0.5f - 10.0f, kFloorTop - 1.0f});
    ground.add_component<engine::BoxCollider>(engine::Vec2{width, 2.0f});
    engine::Object& root = scene.create_object("livings_controller");
    auto& lc = root.add_component<livings_controller>();
    lc.Splat_Parents = &scene.create_object("Splat_Parents");
    lc.Walls = {&ground};
    auto tpl = content::human_ragdoll_template(std::make_shared<Walls_Data>());
    for (int i = 0; i < count; ++i) {
      engine::Vec2 p{static_cast<float>(i) * kSpacing,
                     kFloorTop + content::kHumanSoleDepth + 0.01f};
      auto* body = scene.spawn(*tpl, p, 0.0f, &root).get_component<Body_Controller>();
      lc.Livings.emplace_back(body);
      body->Set_Up_Body(&lc);
      bodies.push_back(body);
    }
    rt.run_frame(0.0f, 0.0f);  // lifecycle starts, joints made
  }
  void step() { rt.run_fixed_step(); }
};

// The same world in plain Box2D: bodies, fixtures and joints copied from the game's world,
// collisions inside one ragdoll filtered by group, balances and breaks in plain loops.
struct RawScene {
  b2World world{b2Vec2(0.0f, -9.81f)};
  struct Balanced {
    b2Body* body;
    float target_deg;
    float force;
    float move_w = 0.0f;
  };
  std::vector<Balanced> balances;
  struct Breakable {
    b2Joint* joint;
    float break_force;
  };
  std::vector<Breakable> breakables;

  explicit RawScene(GameScene& game) {
    std::map<const b2Body*, b2Body*> clone;
    std::map<const b2Body*, int> group;
    std::map<const b2Joint*, b2Joint*> joint_clone;
    for (std::size_t k = 0; k < game.bodies.size(); ++k) {
      auto mark = [&](engine::Rigidbody* rb) { group[rb->native()] = -static_cast<int>(k + 1); };
      for (const auto& l : game.bodies[k]->Body_Joints) mark(l->rb.get());
      mark(game.bodies[k]->chest_Joint->rb.get());
    }
    b2World& src = *game.rt.physics().native();
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
      b2BodyDef bd;
      bd.type = b->GetType();
      bd.position = b->GetPosition();
      bd.angle = b->GetAngle();
      bd.linearDamping = b->GetLinearDamping();
      bd.angularDamping = b->GetAngularDamping();
      bd.gravityScale = b->GetGravityScale();
      b2Body* c = world.CreateBody(&bd);
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.isSensor = f->IsSensor();
        if (auto it = group.find(b); it != group.end())
          fd.filter.groupIndex = static_cast<int16>(it->second);
        c->CreateFixture(&fd);
      }
      c->SetLinearVelocity(b->GetLinearVelocity());
      c->SetAngularVelocity(b->GetAngularVelocity());
      clone[b] = c;
    }
    for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
      if (j->GetType() != e_revoluteJoint) continue;
      auto* r = static_cast<b2RevoluteJoint*>(j);
      b2RevoluteJointDef def;
      def.bodyA = clone[r->GetBodyA()];
      def.bodyB = clone[r->GetBodyB()];
      def.localAnchorA = r->GetLocalAnchorA();
      def.localAnchorB = r->GetLocalAnchorB();
      def.referenceAngle = r->GetReferenceAngle();
      def.enableLimit = r->IsLimitEnabled();
      def.lowerAngle = r->GetLowerLimit();
      def.upperAngle = r->GetUpperLimit();
      def.collideConnected = r->GetCollideConnected();
      joint_clone[j] = world.CreateJoint(&def);
    }
    for (Body_Controller* body : game.bodies)
      for (const auto& l : body->Body_Joints)
        if (engine::HingeJoint* h = l->joint.get(); h && joint_clone.count(h->native()))
          breakables.push_back({joint_clone[h->native()], h->break_force});
    for (Body_Controller* body : game.bodies) {
      auto add = [&](engine::Rigidbody* rb, Balance* bl) {
        if (bl) balances.push_back({clone[rb->native()], bl->targetRotation, bl->force});
      };
      for (const auto& l : body->Body_Joints) add(l->rb.get(), l->get_Balance());
      add(body->chest_Joint->rb.get(), body->chest_Joint->get_Balance());
    }
  }

  void step() {
    for (Balanced& b : balances) {
      float angle = b.body->GetAngle();
      float r = angle * engine::kRad2Deg;
      float d = Balance::shortest_turn(r, b.target_deg);
      float s = std::clamp(b.force * kStep, 0.0f, 1.0f);
      b.move_w = d * s * engine::kDeg2Rad / kStep;
      // Aimed past the step's angular damping so that the turn lands, as the game's move does.
      b.body->SetAngularVelocity(b.move_w * (1.0f + kStep * b.body->GetAngularDamping()));
      b.body->SetAwake(true);
    }
    world.Step(kStep, 8, 3);
    for (Balanced& b : balances)
      b.body->SetAngularVelocity(b.body->GetAngularVelocity() - b.move_w);
    float inv = 1.0f / kStep;
    int broken = 0;
    for (const Breakable& j : breakables)
      if (j.joint->GetReactionForce(inv).Length() > j.break_force) ++broken;
    benchmark::DoNotOptimize(broken);
  }
};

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

// Both worlds stepped in turn through the same run; medians of the step times. With
// RAGDOLL_BENCH_DETAIL set, also prints where the game's step spends its time.
double ragdoll_raw_ratio() {
  using Clock = std::chrono::steady_clock;
  GameScene game(kRagdolls);
  RawScene raw(game);
  // Per step, in ms: whole steps, Box2D's own share, the engine's work around the world
  // step, and what is left (the game's fixed updates on one side, the plain loops on the
  // other).
  std::vector<double> game_ms, raw_ms, game_box2d, game_sync, game_rest, raw_box2d, raw_rest;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (int i = 0; i < kSettleSteps + kMeasuredSteps; ++i) {
    auto t0 = Clock::now();
    game.step();
    auto t1 = Clock::now();
    raw.step();
    auto t2 = Clock::now();
    if (i < kSettleSteps) continue;
    engine::PhysicsProfile p = game.rt.physics().last_profile();
    double rb = raw.world.GetProfile().step;
    game_ms.push_back(ms(t1 - t0));
    raw_ms.push_back(ms(t2 - t1));
    game_box2d.push_back(p.step_ms);
    game_sync.push_back(p.sync_ms);
    game_rest.push_back(ms(t1 - t0) - p.step_ms - p.sync_ms);
    raw_box2d.push_back(rb);
    raw_rest.push_back(ms(t2 - t1) - rb);
  }
  double g = bench::median(game_ms), r = bench::median(raw_ms);
  if (std::getenv("RAGDOLL_BENCH_DETAIL"))
    std::printf(
        "ragdoll step ms (medians): game %.3f = Box2D %.3f + engine sync %.3f + fixed updates "
        "%.3f; raw %.3f = Box2D %.3f + plain loops %.3f\n",
        g, bench::median(game_box2d), bench::median(game_sync), bench::median(game_rest), r,
        bench::median(raw_box2d), bench::median(raw_rest));
  return r > 0.0 ? g / r : 0.0;
}

long read_vm_hwm_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// In a forked child, with the peak reset, so the benchmarks' own memory does not count.
double ragdoll_peak_memory_mb() {
  int fds[2];
  if (pipe(fds) != 0) return -1.0;
  pid_t pid = fork();
  if (pid < 0) return -1.0;
  if (pid == 0) {
    close(fds[0]);
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    long kb = -1;
    {
      GameScene scene(kMemoryRagdolls);
      for (int i = 0; i < 100; ++i) scene.step();
      kb = read_vm_hwm_kb();
    }
    ssize_t n = write(fds[1], &kb, sizeof kb);
    close(fds[1]);
    _exit(n == sizeof kb ? 0 : 1);
  }
  close(fds[1]);
  long kb = -1;
  ssize_t n = read(fds[0], &kb, sizeof kb);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return n == sizeof kb && kb >= 0 ? static_cast<double>(kb) / 1024.0 : -1.0;
}

const bench::RegisterRatio kRatio{"ragdoll/raw step ratio", ragdoll_raw_ratio};
const bench::RegisterRatio kMemory{"ragdoll/peak memory MB", ragdoll_peak_memory_mb};

}  // namespace
