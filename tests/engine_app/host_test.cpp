#include "engine/app/host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/state_dump.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"

namespace fs = std::filesystem;

namespace {

// Counts frames and remembers the game time at which the pointer went down.
class Probe : public engine::Component {
 public:
  int updates = 0;
  float pressed_at = -1.0f;
  engine::Vec2 pressed_pos;
  void update() override {
    ++updates;
    auto& in = engine::input();
    if (in.pointer_down() && pressed_at < 0.0f) {
      pressed_at = engine::time().time();
      pressed_pos = in.pointer_position();
    }
    if (engine::input().key_down("Escape")) engine::quit();
  }
};

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ragyard_host_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    probe_ = &h_.create("probe").add_component<Probe>();
    opt_.headless = true;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<engine::ReplayEvent> replay(const std::string& text) {
    std::vector<engine::ReplayEvent> ev;
    std::string error;
    EXPECT_TRUE(engine::parse_replay(text, "r", ev, error)) << error;
    return ev;
  }

  engine::testing::Harness h_;
  Probe* probe_ = nullptr;
  engine::Options opt_;
  fs::path dir_;
};

TEST_F(HostTest, HeadlessRunsExactlyTheAskedFramesOfASixtiethEach) {
  opt_.frames = 90;
  engine::Host host(h_.runtime(), opt_, {}, {});
  EXPECT_EQ(host.run(), 0);
  EXPECT_EQ(host.frames(), 90);
  EXPECT_EQ(probe_->updates, 90);
  EXPECT_NEAR(h_.runtime().time().time(), 1.5, 1e-4);
  EXPECT_NEAR(h_.runtime().time().real_time(), 1.5, 1e-4);
}

// A browser calls step() once per animation frame; it must run exactly what run() runs.
TEST_F(HostTest, SteppingFrameByFrameStopsWhereRunStopsAndFinishWritesTheDump) {
  opt_.frames = 3;
  opt_.dump_state = (dir_ / "stepped.json").string();
  engine::Host host(h_.runtime(), opt_, {}, {});
  EXPECT_TRUE(host.step());
  EXPECT_TRUE(host.step());
  EXPECT_FALSE(host.step());  // the third frame is the last
  EXPECT_EQ(host.frames(), 3);
  EXPECT_FALSE(host.step());  // nothing more runs once it is over
  EXPECT_EQ(host.frames(), 3);
  EXPECT_EQ(probe_->updates, 3);
  EXPECT_FALSE(fs::exists(opt_.dump_state));
  EXPECT_EQ(host.finish(), 0);
  EXPECT_TRUE(fs::exists(opt_.dump_state));
}

TEST_F(HostTest, SteppingAWindowedHostUsesTheClockAndStopsOnAClosedWindow) {
  opt_.headless = false;
  int polls = 0;
  engine::HostFrontend fe;
  fe.poll_events = [&](engine::Runtime&) { return ++polls < 3; };
  engine::Host host(h_.runtime(), opt_, {}, std::move(fe));
  EXPECT_TRUE(host.step());
  EXPECT_TRUE(host.step());
  EXPECT_FALSE(host.step());  // the window closed during the third poll
  EXPECT_EQ(host.frames(), 3);
  EXPECT_EQ(polls, 3);
  // The first frame counts a sixtieth; later ones the real (short) time between them.
  EXPECT_GE(h_.runtime().time().time(), 1.0 / 60.0 - 1e-4);
  EXPECT_LT(h_.runtime().time().time(), 1.0 / 60.0 + 2 * engine::Host::kMaxFrame + 1e-4);
}

// A page hidden for a while stops calling step(); once shown, the time away must not reach
// the game, or a sponsored break would finish (and timers run out) while nobody watched.
TEST_F(HostTest, AResumedLoopCountsOneFrameForTheTimeAway) {
  opt_.headless = false;
  for (bool resumed : {false, true}) {
    SCOPED_TRACE(resumed ? "resumed" : "not resumed");
    engine::Runtime& rt = h_.runtime();
    engine::Host host(rt, opt_, {}, {});
    ASSERT_TRUE(host.step());
    ::usleep(300 * 1000);
    if (resumed) host.resume();
    const float real0 = rt.time().real_time();
    const float game0 = rt.time().time();
    ASSERT_TRUE(host.step());
    const float real_step = rt.time().real_time() - real0;
    const float game_step = rt.time().time() - game0;
    if (resumed) {
      EXPECT_NEAR(real_step, engine::Host::kHeadlessFrame, 1e-4);
      EXPECT_NEAR(game_step, engine::Host::kHeadlessFrame, 1e-4);
    } else {
      EXPECT_GE(real_step, 0.3f);
      EXPECT_NEAR(game_step, engine::Host::kMaxFrame, 1e-4);
    }
  }
}

TEST_F(HostTest, ReplayInputArrivesOnTimeAndItsQuitEndsTheRun) {
  const auto dump = (dir_ / "mid.json").string();
  engine::Host host(
      h_.runtime(), opt_,
      replay("0.5 pointer 320 240\n0.5 press\n0.6 release\n1 dump " + dump + "\n2 quit\n3 press\n"),
      {});
  EXPECT_EQ(host.run(), 0);
  EXPECT_EQ(host.frames(), 120);  // the frame that reaches 2 s is the last
  EXPECT_NEAR(probe_->pressed_at, 0.5, 1.0 / 60.0 + 1e-4);
  EXPECT_EQ(probe_->pressed_pos, (engine::Vec2{320, 240}));

  // The dump was taken at 1 s, mid-run.
  std::ifstream in(dump);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(v.is_object()) << text;
  EXPECT_EQ(v["frame"], 60);
}

TEST_F(HostTest, HeadlessReplayWithoutFramesStopsAfterItsLastEvent) {
  engine::Host host(h_.runtime(), opt_, replay("0 pointer 1 1\n0.25 press\n"), {});
  EXPECT_EQ(host.run(), 0);
  EXPECT_EQ(host.frames(), 15);
}

TEST_F(HostTest, TheGameCanQuit) {
  opt_.frames = 1000;
  engine::Host host(h_.runtime(), opt_, replay("0.1 key Escape down\n"), {});
  EXPECT_EQ(host.run(), 0);
  EXPECT_EQ(host.frames(), 6);
}

TEST_F(HostTest, ExitWritesTheDumpAndAFailedWriteGivesStatusOne) {
  opt_.frames = 3;
  opt_.dump_state = (dir_ / "end.json").string();
  {
    engine::Host host(h_.runtime(), opt_, {}, {});
    EXPECT_EQ(host.run(), 0);
  }
  EXPECT_TRUE(fs::exists(opt_.dump_state));

  opt_.dump_state = (dir_ / "missing" / "end.json").string();
  engine::Host host(h_.runtime(), opt_, {}, {});
  EXPECT_EQ(host.run(), 1);
  EXPECT_TRUE(h_.logged("state dump failed"));
}

TEST_F(HostTest, ScreenshotsGoToTheFrontendAtTheirTimeAndAtExit) {
  opt_.frames = 30;
  opt_.screenshot = "end.png";
  std::vector<std::pair<std::string, long>> shots;
  engine::HostFrontend fe;
  fe.screenshot = [&](engine::Runtime& rt, const std::string& file, std::string&) {
    shots.emplace_back(file, rt.time().frame_count());
    return true;
  };
  engine::Host host(h_.runtime(), opt_, replay("0.25 screenshot mid.png\n"), fe);
  EXPECT_EQ(host.run(), 0);
  const std::vector<std::pair<std::string, long>> expected{{"mid.png", 15}, {"end.png", 30}};
  EXPECT_EQ(shots, expected);
}

TEST_F(HostTest, AScreenshotWithoutARendererFails) {
  opt_.frames = 1;
  opt_.screenshot = "x.png";
  engine::Host host(h_.runtime(), opt_, {}, {});
  EXPECT_EQ(host.run(), 1);
  EXPECT_TRUE(h_.logged("screenshot x.png failed"));
}

// Kicks its body with a random impulse when pressed, and throws a random crate every second.
class Kicker : public engine::Component {
 public:
  void on_pointer_down() override {
    if (auto* rb = get_component<engine::Rigidbody>())
      rb->add_force({engine::random().range(-3.0f, 3.0f), engine::random().range(2.0f, 6.0f)},
                    engine::ForceMode::Impulse);
  }
  void update() override {
    if (engine::time().frame_count() % 60 != 0) return;
    engine::Object& o = engine::create_object("crate");
    o.set_position({engine::random().range(-4.0f, 4.0f), 4.0f});
    o.set_rotation(engine::random().range(0.0f, 90.0f));
    o.add_component<engine::Rigidbody>();
    o.add_component<engine::BoxCollider>(engine::Vec2{0.6f, 0.6f});
  }
};

// A pile of bodies driven by a replay: the whole dump for one seed.
std::string replayed_dump(std::uint64_t seed) {
  engine::testing::Harness h(1.0f / 60.0f, seed);
  h.add_camera({0, 2}, 5.0f);
  engine::Object& ground = h.create("ground");
  ground.add_component<engine::BoxCollider>(engine::Vec2{20, 1});
  for (int i = 0; i < 6; ++i) {
    engine::Object& o = h.create("box" + std::to_string(i));
    o.set_position({static_cast<float>(i) - 2.5f, 1.0f + 0.3f * static_cast<float>(i)});
    o.add_component<engine::Rigidbody>();
    o.add_component<engine::BoxCollider>(engine::Vec2{0.8f, 0.8f});
    o.add_component<Kicker>();
  }
  std::vector<engine::ReplayEvent> ev;
  std::string error;
  // Presses land on the boxes near the middle of the 1280x720 screen.
  EXPECT_TRUE(
      engine::parse_replay("0.5 pointer 610 420\n0.5 press\n0.7 release\n"
                           "1.5 pointer 700 420\n1.5 press\n1.6 release\n3 quit\n",
                           "r", ev, error))
      << error;
  engine::Options opt;
  opt.headless = true;
  engine::Host host(h.runtime(), opt, std::move(ev), {});
  EXPECT_EQ(host.run(), 0);
  return engine::state_dump_json(h.runtime());
}

TEST(Determinism, SameSeedAndReplayGiveTheSameDump) {
  const std::string a = replayed_dump(7);
  EXPECT_EQ(a, replayed_dump(7));
  // The seed reaches the game: another one moves the pile elsewhere.
  EXPECT_NE(a, replayed_dump(8));
  EXPECT_NE(a.find("crate"), std::string::npos);
}

}  // namespace
