// Saved scenes in the store file: blobs by slot kept across runs, and a save killed part-way
// leaves the slot's previous content whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/store/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

class SceneSlotsTest : public ::testing::Test {
 protected:
  engine::Runtime rt;  // log lines land here
  // The test name and process id keep tests that run at the same time out of each other's
  // directory.
  fs::path dir = fs::temp_directory_path() /
                 ("ragyard_scene_slots_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
  fs::path file = dir / engine::SqliteStore::kFileName;

  // Cleared before the test as well, in case a run that was cut short left files under the same
  // name.
  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

// A blob of `size` bytes that says which version it is all through, zero bytes included.
std::string version_blob(int version, std::size_t size) {
  std::string b(size, '\0');
  // Every seventh byte, from byte 0 on, is zero and the rest are one letter: version 2 gives 0,
  // six times 'c', 0 and so on. Versions 26 apart give equal blobs.
  for (std::size_t i = 0; i < size; ++i)
    b[i] = static_cast<char>(i % 7 == 0 ? 0 : 'a' + version % 26);
  return b;
}

TEST_F(SceneSlotsTest, SlotsAreKeptAcrossRunsBesideTheSettings) {
  {
    auto store = engine::SqliteStore::open(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->set("coins", 12));
    ASSERT_TRUE(store->scenes().put(3, version_blob(1, 1000)));
    ASSERT_TRUE(store->scenes().put(101, "map"));
    // The second blob is shorter than the first, so any tail left from the 1000 bytes would show
    // in the comparison after reopening.
    ASSERT_TRUE(store->scenes().put(3, version_blob(2, 500)));
    ASSERT_TRUE(store->scenes().put(7, "gone"));
    ASSERT_TRUE(store->scenes().erase(7));
  }
  auto store = engine::SqliteStore::open(file);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->moved_aside().empty());
  EXPECT_EQ(store->get("coins"), 12);
  EXPECT_EQ(store->scenes().list(), (std::vector<int>{3, 101}));
  EXPECT_EQ(*store->scenes().get(3), version_blob(2, 500));
  // Filled beforehand so that the check below proves get clears it.
  std::string error = "x";
  EXPECT_FALSE(store->scenes().get(7, &error));
  EXPECT_TRUE(error.empty()) << "an empty slot is not an error";
}

TEST_F(SceneSlotsTest, KillDuringASaveKeepsThePreviousContent) {
  {
    auto store = engine::SqliteStore::open(file);
    ASSERT_TRUE(store);
    // Version 0 gives a child killed before its first finished save something whole to leave
    // behind.
    ASSERT_TRUE(store->scenes().put(1, version_blob(0, 1 << 20)));
  }
  int killed_mid_run = 0;
  int last_seen = 0;
  // The wait grows from 20 ms to 97 ms, so the kill lands at different points of a save.
  for (int round = 0; round < 12; ++round) {
    // No store is open in the parent here: a SQLite connection must not be carried across a fork.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child leaves only by _exit or the kill, so it never runs the fixture's TearDown, which
      // would delete the directory under the parent.
      auto store = engine::SqliteStore::open(file);
      if (!store) ::_exit(3);
      for (int v = 1;; ++v)
        if (!store->scenes().put(1, version_blob(v, 1 << 20))) ::_exit(4);
    }
    ::usleep(static_cast<useconds_t>(20000 + 7000 * round));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) ++killed_mid_run;

    auto store = engine::SqliteStore::open(file);
    ASSERT_TRUE(store) << "round " << round;
    EXPECT_TRUE(store->moved_aside().empty()) << "round " << round;
    const auto blob = store->scenes().get(1);
    ASSERT_TRUE(blob) << "round " << round;
    ASSERT_EQ(blob->size(), 1u << 20) << "round " << round;
    // Whole: every byte from the same version.
    const char mark = (*blob)[1];
    // Byte 1 is the first that is not zero, so its letter names the version. The blob is rebuilt
    // from it and compared whole, which exposes a mix of two saves.
    last_seen = mark - 'a';
    EXPECT_EQ(*blob, version_blob(last_seen, 1 << 20)) << "round " << round;
  }
  // At least 9 of the 12 children must have died by the signal; one that left with status 3 or 4
  // tested no interrupted save.
  EXPECT_GT(killed_mid_run, 8) << "the writer ended by itself";
}

}  // namespace
