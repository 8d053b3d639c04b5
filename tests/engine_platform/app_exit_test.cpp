// The built executable's exit status and message for bad command lines and bad replays.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The game next to this test in the same build tree (build/tests/.. -> build/app/ragyard).
fs::path app_path() {
  // The link gives this test's real path, whatever the working directory is. On failure the empty
  // path does not exist, so SetUp skips the test.
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "app" / "ragyard";
}

// A status of -1 means that the program could not be started or did not exit by itself; it can't
// be mistaken for an exit code, which is 0 to 255.
struct Outcome {
  int status = -1;
  std::string output;
};

// The shell splits args at spaces, so one string can hold several arguments, but a path with a
// space in it would break apart. Error output is merged in, so messages are found on either
// stream.
Outcome run(const std::string& args) {
  Outcome r;
  const std::string cmd = app_path().string() + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  // A line longer than 511 characters arrives in parts, which the appending joins again.
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  const int w = ::pclose(p);
  r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
  return r;
}

class AppExit : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves dir_ empty, and TearDown still runs; removing an empty path does nothing.
    if (!fs::exists(app_path())) GTEST_SKIP() << "the game is not built next to this test";
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("ragyard_exit_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

}  // namespace

TEST_F(AppExit, BadArgumentsPrintTheUsageLineAndExitTwo) {
  const char* cases[] = {"--bogus",   "--scene",   "--scene -1", "--frames many",
                         "--size 12", "--seed -3", "--headless", "stray"};
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("usage: ragyard"), std::string::npos) << r.output;
  }
}

TEST_F(AppExit, MalformedReplayStopsWithItsLineAndExitsTwo) {
  const fs::path file = dir_ / "bad.txt";
  std::ofstream(file) << "# a comment\n0.5 pointer 10 20\n1.0 jump\n";
  Outcome r =
      run("--headless --data-dir " + (dir_ / "data").string() + " --replay " + file.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(file.string() + ":3: unknown event 'jump'"), std::string::npos)
      << r.output;
}

TEST_F(AppExit, HeadlessRunWritesItsDumpAndExitsZero) {
  const fs::path dump = dir_ / "state.json";
  Outcome r = run("--headless --frames 3 --data-dir " + (dir_ / "data").string() +
                  " --dump-state " + dump.string());
  EXPECT_EQ(r.status, 0) << r.output;
  std::ifstream in(dump);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"frame\": 3"), std::string::npos) << text;
}

TEST_F(AppExit, ListScenesPrintsEachRegisteredSceneThatLoads) {
  Outcome r = run("--list-scenes");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream lines(r.output);
  std::string line;
  int count = 0;
  // Each line must be a bare scene number. As error output is merged in, a stray log line fails
  // the digit check as well.
  while (std::getline(lines, line)) {
    SCOPED_TRACE(line);
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.find_first_not_of("0123456789"), std::string::npos);
    ++count;
    Outcome load =
        run("--headless --frames 1 --data-dir " + (dir_ / "data").string() + " --scene " + line);
    EXPECT_EQ(load.status, 0) << load.output;
  }
  // Without this an empty list would pass, as the loop would have checked nothing.
  EXPECT_GE(count, 1);
}
