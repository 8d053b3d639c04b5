// The built executable's exit status and message for bad command lines and bad replays.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The game next to this test in the same build tree (build/tests/.. -> build/app/ragyard).
fs::path app_path() {
  // The link leads to the running test binary, so the result does not depend on the working
  // directory. If it cannot be read, the empty path makes SetUp() skip the test.
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "app" / "ragyard";
}

// A status of -1 means that the game could not be started or did not exit by itself; no test
// expects that value.
struct Outcome {
  int status = -1;
  std::string output;
};

// `prefix` goes before the game's path (a user switch, an environment).
Outcome run(const std::string& args, const std::string& prefix = "") {
  Outcome r;
  // The shell splits args at spaces, so "--scene -1" arrives as two arguments. popen() reads
  // standard output only, hence the redirection that brings error messages into the same text.
  const std::string cmd = prefix + app_path().string() + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  // pclose() gives a wait status, not the exit code, so it has to be unpacked. A process ended by
  // a signal has no exit code and stays at -1.
  const int w = ::pclose(p);
  r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
  return r;
}

class AppExit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(app_path())) GTEST_SKIP() << "the game is not built next to this test";
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("ragyard_exit_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of the teardown. After a skip dir_
    // is still empty and nothing is removed.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

}  // namespace

TEST_F(AppExit, BadArgumentsPrintTheUsageLineAndExitTwo) {
  // A lone --headless is among the errors because nothing would tell such a run when to stop.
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

TEST_F(AppExit, AReplayThatIsNoFileOrHasNoEventsStopsWithOneLineAndExitsTwo) {
  const fs::path fifo = dir_ / "fifo";
  // Opening a pipe for reading normally waits for a writer, and none ever comes here: a game that
  // just opened the file would hang this test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path empty = dir_ / "empty.replay";
  std::ofstream(empty) << "# nothing to play\n";
  struct Case {
    std::string file;
    const char* reason;
  };
  for (const Case& c : {Case{"/dev/zero", "is a character device"}, Case{fifo, "is a pipe"},
                        Case{empty, "the replay has no events"}}) {
    SCOPED_TRACE(c.file);
    Outcome r = run("--headless --data-dir " + (dir_ / "data").string() + " --replay " + c.file);
    EXPECT_EQ(r.status, 2);
    // rfind() from position 0 matches only at the start, so the message must begin with the file's
    // name.
    EXPECT_EQ(r.output.rfind(c.file + ": " + c.reason, 0), 0u) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

TEST_F(AppExit, HeadlessRunWritesItsDumpAndExitsZero) {
  const fs::path dump = dir_ / "state.json";
  Outcome r = run("--headless --frames 3 --data-dir " + (dir_ / "data").string() +
                  " --dump-state " + dump.string());
  EXPECT_EQ(r.status, 0) << r.output;
  std::ifstream in(dump);
  // The extra parentheses keep this from being read as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"frame\": 3"), std::string::npos) << text;
}

TEST_F(AppExit, ListScenesPrintsEachRegisteredSceneThatLoads) {
  Outcome r = run("--list-scenes");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream lines(r.output);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    SCOPED_TRACE(line);
    ASSERT_FALSE(line.empty());
    // The line goes into a shell command below, so anything but digits ends the test first.
    ASSERT_EQ(line.find_first_not_of("0123456789"), std::string::npos);
    ++count;
    Outcome load =
        run("--headless --frames 1 --data-dir " + (dir_ / "data").string() + " --scene " + line);
    EXPECT_EQ(load.status, 0) << load.output;
  }
  // Without this, an empty list would pass, as the loop would check nothing.
  EXPECT_GE(count, 1);
}

TEST_F(AppExit, AScreenshotOfTheFirstMapIsACompressedPng) {
  const fs::path shot = dir_ / "scene1.png";
  Outcome r = run("--headless --scene 1 --frames 10 --size 1280x720 --data-dir " +
                  (dir_ / "data").string() + " --screenshot " + shot.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // Uncompressed, 1280 x 720 pixels of three bytes take 2,764,800 bytes; the limit is 307,200.
  EXPECT_LT(fs::file_size(shot), 300u * 1024u);
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  stbi_image_free(px);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
}

// A replay whose last time is out of reach would keep a headless run going for ever.
TEST_F(AppExit, AReplayTimePastTheFrameCapOrADirectoryIsAnError) {
  const fs::path file = dir_ / "far.txt";
  // 1e308 still fits a double, so it is refused for its distance and not as a malformed number.
  std::ofstream(file) << "0 press\n1e308 quit\n";
  Outcome r =
      run("--headless --data-dir " + (dir_ / "data").string() + " --replay " + file.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(file.string() + ":2: time 1e+308 comes after the last frame"),
            std::string::npos)
      << r.output;
  // Two seconds at sixty frames a second is frame 120, twice what the run is given.
  std::ofstream(dir_ / "near.txt") << "0 press\n2 quit\n";
  r = run("--headless --frames 60 --data-dir " + (dir_ / "data").string() + " --replay " +
          (dir_ / "near.txt").string());
  EXPECT_EQ(r.status, 2) << "2 s is past 60 frames";
  r = run("--headless --data-dir " + (dir_ / "data").string() + " --replay " + dir_.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("is a directory"), std::string::npos) << r.output;
}

TEST_F(AppExit, AStoreThatCannotBeWrittenStopsOrFallsBackWithOneLine) {
  // Root may write anywhere: the game then runs as nobody.
  std::string as;
  if (::geteuid() == 0) {
    // Permission bits do not hold root back, so without a way to drop the user this test would
    // prove nothing.
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  const fs::path data = dir_ / "ragyard";  // also the default place below dir_
  // This run has to come before the permissions change: it creates the data directory and the
  // progress.db that are then made read-only.
  ASSERT_EQ(run("--headless --frames 1 --data-dir " + data.string()).status, 0);
  fs::permissions(dir_, rx);
  fs::permissions(data, rx);
  // The user that replaces root is neither owner nor group, so it reads the file through the bit
  // for others.
  fs::permissions(data / "progress.db", fs::perms::owner_read | fs::perms::others_read);

  // A directory the player named: the run stops rather than losing what they play.
  Outcome r = run("--headless --frames 1 --data-dir " + data.string(), as);
  // A store that cannot be opened gives 1, apart from the 2 for bad arguments and replays.
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("cannot open the store in " + data.string()), std::string::npos)
      << r.output;

  // The default directory: the game plays with its progress in memory and says so once.
  r = run("--headless --frames 1", as + "env XDG_DATA_HOME=" + dir_.string() + " ");
  // Write access returns before the checks, as TearDown() could not empty these directories
  // without it.
  fs::permissions(dir_, fs::perms::all);
  fs::permissions(data, fs::perms::all);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_NE(r.output.find("progress is kept in memory"), std::string::npos) << r.output;
}
