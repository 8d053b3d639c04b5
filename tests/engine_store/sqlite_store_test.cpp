/*
 * Puts a SQLite-backed store of integers through real files in a temporary directory and checks
 * what is left after opens, writes and failures. To prove that a value reached the disk, a test
 * closes the store by leaving a scope or by reset and opens the same path again. Files that cannot
 * serve as a store must end up beside a fresh one under a numbered name, while unusable places
 * must give a null store and an error text. The fixture binds a runtime before any store is
 * opened, since some tests read its log. The final test needs no store: it checks how the
 * environment selects the data directory.
 */
#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "common/file_bytes.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace fs = std::filesystem;
using engine::SqliteStore;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// A fresh directory per test, removed afterwards; a runtime so warnings land in its log.
class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("ragyard_store_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    // Cleared but not created: open has to make the directory itself. Tests that plant a file
    // first create it on their own.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path file() const { return dir_ / SqliteStore::kFileName; }

  // ASSERT macros need a void function, so a failed open is recorded here with its error text and
  // null is returned; the caller has to test the pointer.
  std::unique_ptr<SqliteStore> open_ok() {
    std::string error;
    auto s = SqliteStore::open(file(), &error, 100);
    EXPECT_NE(s, nullptr) << error;
    return s;
  }

  // The level must match exactly while the text may stand anywhere in the line, so a warning does
  // not pass for an error.
  bool logged(engine::LogLevel level, const std::string& text) {
    for (const auto& l : rt_.log().lines())
      if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
  }

  // Must stay above bind_, which refers to it: members are built in this order and destroyed in
  // reverse.
  engine::Runtime rt_;
  engine::Runtime::Bind bind_{rt_};  // the store logs through it
  fs::path dir_;
};

TEST_F(SqliteStoreTest, ValuesSurviveAReopenAndDirectoriesAreCreated) {
  {
    auto s = open_ok();
    ASSERT_TRUE(s);
    EXPECT_TRUE(fs::is_directory(dir_));
    EXPECT_FALSE(s->has("Ci888"));
    // For a missing key, get returns the second argument.
    EXPECT_EQ(s->get("Ci888", 7), 7);
    EXPECT_TRUE(s->set("Ci888", 42));
    EXPECT_TRUE(s->set("4AF77f0u9", 3));
    EXPECT_TRUE(s->set("4AF77f0u9", 4));  // overwrite
    // The lowest int shows that sign and full width survive the trip through the file.
    EXPECT_TRUE(s->set("neg", std::numeric_limits<int>::min()));
  }
  auto s = open_ok();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->has("Ci888"));
  EXPECT_EQ(s->get("Ci888"), 42);
  EXPECT_EQ(s->get("4AF77f0u9"), 4);
  EXPECT_EQ(s->get("neg"), std::numeric_limits<int>::min());
  const std::map<std::string, int> expected{
      {"4AF77f0u9", 4}, {"Ci888", 42}, {"neg", std::numeric_limits<int>::min()}};
  // Comparing the whole map also shows that the overwrite left one entry for its key and that the
  // has and get calls on a missing key added none.
  EXPECT_EQ(s->all(), expected);
  EXPECT_TRUE(s->moved_aside().empty());
}

TEST_F(SqliteStoreTest, KeysAreStoredLiterallyWhateverTheyContain) {
  // Quotes and SQL fragments would break or change a statement built by pasting the key in, and %
  // and _ are wildcards in LIKE. The explicit length 10 keeps the zero byte and what follows it: 3
  // + 1 + 6 characters.
  const std::vector<std::string> keys{
      "it's", "\"quoted\"",     "x'); DROP TABLE settings; --", "' OR '1'='1", "%_*?",
      "",     "tab\tnew\nline", std::string("nul\0inside", 10), "caf\xc3\xa9",
  };
  {
    auto s = open_ok();
    ASSERT_TRUE(s);
    for (std::size_t i = 0; i < keys.size(); ++i)
      EXPECT_TRUE(s->set(keys[i], static_cast<int>(i) + 100)) << i;
  }
  auto s = open_ok();
  ASSERT_TRUE(s);
  // Equal counts mean no two keys fell together, and the value index + 100 shows if one key
  // answers for another.
  EXPECT_EQ(s->all().size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(s->has(keys[i])) << i;
    EXPECT_EQ(s->get(keys[i]), static_cast<int>(i) + 100) << i;
  }
  // A prefix of the NUL key is a different key.
  EXPECT_FALSE(s->has("nul"));
}

TEST_F(SqliteStoreTest, GarbageFileIsMovedAsideAndReplacedByAnEmptyStore) {
  fs::create_directories(dir_);
  const std::string garbage =
      "this is not a database, just some bytes \x01\x02\x03 padding " + std::string(4096, 'z');
  write_file(file(), garbage);

  auto s = open_ok();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->all().empty());
  const fs::path aside = dir_ / (std::string(SqliteStore::kFileName) + ".corrupt-1");
  EXPECT_EQ(s->moved_aside(), aside);
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(read_file(aside), garbage);  // kept byte for byte
  EXPECT_TRUE(logged(engine::LogLevel::Warning, "moved aside"));

  // The fresh store works and persists.
  EXPECT_TRUE(s->set("Ci888", 9));
  // Closes the store first, so the next open reads the file anew.
  s.reset();
  s = open_ok();
  EXPECT_EQ(s->get("Ci888"), 9);
  // moved_aside tells only about the open that made this store: it is empty now although the copy
  // still lies in the directory.
  EXPECT_TRUE(s->moved_aside().empty());
}

TEST_F(SqliteStoreTest, EarlierCorruptCopiesAreNeverOverwritten) {
  fs::create_directories(dir_);
  const std::string base = std::string(SqliteStore::kFileName) + ".corrupt-";
  write_file(dir_ / (base + "1"), "first");
  write_file(file(), std::string(2048, '\x7f'));
  auto s = open_ok();
  ASSERT_TRUE(s);
  // Number 1 is taken, so the new copy gets number 2, and both files must keep their own bytes.
  EXPECT_EQ(s->moved_aside(), dir_ / (base + "2"));
  EXPECT_EQ(read_file(dir_ / (base + "1")), "first");
  EXPECT_EQ(read_file(dir_ / (base + "2")), std::string(2048, '\x7f'));
}

TEST_F(SqliteStoreTest, ADatabaseOfAnotherShapeIsMovedAside) {
  {
    auto s = open_ok();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->set("k", 1));
  }
  // Flip the table name inside the file's schema text ("settings" -> "settingz"); SQLite
  // keeps the schema as plain text, so the file stays a valid database of another shape.
  std::string bytes = read_file(file());
  std::size_t n = 0;
  for (std::size_t p = bytes.find("settings"); p != std::string::npos;
       p = bytes.find("settings", p + 1)) {
    // Offset 7 is the last letter of "settings". Replacing one byte by one keeps every other byte
    // of the file in its place.
    bytes[p + 7] = 'z';
    ++n;
  }
  // Without a match the file would be unchanged and the checks below would blame the store for a
  // setup that did nothing.
  ASSERT_GT(n, 0u);
  write_file(file(), bytes);

  auto s = open_ok();
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->moved_aside().empty());
  EXPECT_FALSE(s->has("k"));
  EXPECT_TRUE(fs::exists(s->moved_aside()));
}

// SQLite takes a file of zero bytes for an empty database, so there is nothing to keep aside.
TEST_F(SqliteStoreTest, EmptyFileIsAFreshStore) {
  fs::create_directories(dir_);
  write_file(file(), "");
  auto s = open_ok();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->moved_aside().empty());
  EXPECT_TRUE(s->set("a", 1));
}

TEST_F(SqliteStoreTest, AFailedWriteReturnsFalseLogsAndChangesNothing) {
  auto s = open_ok();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->set("Ci888", 5));
  // The rollback journal cannot be created where a directory of its name stands.
  fs::create_directories(fs::path(file().native() + "-journal"));
  EXPECT_FALSE(s->set("Ci888", 6));
  // The open store must not answer with the 6 it failed to save.
  EXPECT_EQ(s->get("Ci888"), 5);
  EXPECT_TRUE(logged(engine::LogLevel::Error, "cannot save \"Ci888\""));
  // The obstacle goes before the reopen, so that the last check looks only at what the file holds.
  fs::remove_all(fs::path(file().native() + "-journal"));
  s.reset();
  s = open_ok();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get("Ci888"), 5);
}

TEST_F(SqliteStoreTest, TheCommitHookRunsOnlyAfterADurableWrite) {
  auto s = open_ok();
  ASSERT_TRUE(s);
  int calls = 0;
  // The reader also gives -1 for a key it does not find, and -2 stands for a reader that could not
  // open the file. Only 40 proves that the row was there for a second connection while the hook
  // ran.
  int on_disk = -1;
  s->set_after_commit([&] {
    ++calls;
    // What the hook flushes must already be in the file: a second reader sees it.
    auto reader = SqliteStore::open(file(), nullptr, 100);
    on_disk = reader ? reader->get("coins", -1) : -2;
  });
  ASSERT_TRUE(s->set("coins", 40));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(on_disk, 40);

  fs::create_directories(fs::path(file().native() + "-journal"));
  EXPECT_FALSE(s->set("coins", 41));
  // The refused write of 41 must not run the hook; the next good write brings the count to 2.
  EXPECT_EQ(calls, 1);
  fs::remove_all(fs::path(file().native() + "-journal"));
  ASSERT_TRUE(s->set("coins", 42));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(on_disk, 42);
}

TEST_F(SqliteStoreTest, SetManyIsOneChangeThatLandsWholeOrNotAtAll) {
  auto s = open_ok();
  ASSERT_TRUE(s);
  int commits = 0;
  s->set_after_commit([&] { ++commits; });
  // The same key stands twice in one change: the writes apply in order, so the later 12 wins over
  // 10.
  ASSERT_TRUE(s->set_many({{"Ci888", 10}, {"frfFE77V", 1}, {"Ci888", 12}}));
  EXPECT_EQ(commits, 1);  // one flush for the whole change
  const std::map<std::string, int> kept{{"Ci888", 12}, {"frfFE77V", 1}};
  EXPECT_EQ(s->all(), kept);

  const fs::path journal(file().native() + "-journal");
  struct Case {
    const char* name;
    std::vector<engine::StoreWrite> writes;
    bool block_journal;
  };
  // Both changes begin with a good write of 3 to "Ci888", which must not remain when the change
  // fails. The second case fails on its last entry, a key of 65537 characters.
  const Case cases[] = {
      {"no journal can be made", {{"Ci888", 3}, {"fzeNfeZENN", 1}}, true},
      {"the last key is too long", {{"Ci888", 3}, {std::string((1 << 16) + 1, 'k'), 1}}, false},
  };
  for (const Case& c : cases) {
    if (c.block_journal) fs::create_directories(journal);
    EXPECT_FALSE(s->set_many(c.writes)) << c.name;
    // Also runs when nothing was blocked: removing a path that does not exist is no error.
    fs::remove_all(journal);
    EXPECT_EQ(s->all(), kept) << c.name;
    EXPECT_EQ(commits, 1) << c.name;
  }
  // An empty change succeeds, but there is nothing to commit, so the hook count stays at 1.
  EXPECT_TRUE(s->set_many({}));
  EXPECT_EQ(commits, 1);

  s.reset();
  s = open_ok();
  ASSERT_TRUE(s);
  // Read from the file again, so the failed changes are shown to have left nothing on disk either.
  EXPECT_EQ(s->all(), kept);
}

TEST_F(SqliteStoreTest, UnopenablePlaceFailsWithoutTouchingAnything) {
  // The data "directory" is a file: nothing can be created below it.
  fs::create_directories(dir_);
  write_file(dir_ / "blocker", "keep me");
  std::string error;
  // The parent of the store file is a regular file here, so creating the directories must fail,
  // and open has to report that without replacing "blocker".
  auto s = SqliteStore::open(dir_ / "blocker" / SqliteStore::kFileName, &error);
  EXPECT_EQ(s, nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read_file(dir_ / "blocker"), "keep me");
}

// Runs `check` in a child process without root's right to write anywhere (as nobody when
// the tests run as root) and returns its exit status.
int run_unprivileged(const std::function<int()>& check) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group is dropped before the user, because after setuid the process may no longer change
    // its group. Status 100 means the drop failed, so a check must not return it itself.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // -1 stands for a child that did not exit normally, such as one ended by a signal, so a crash is
  // not taken for a result.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SqliteStoreTest, AReadOnlyFileOrDirectoryIsRefusedAtOpen) {
  {
    auto s = open_ok();
    ASSERT_TRUE(s && s->set("Ci888", 5));
  }
  struct Case {
    const char* name;
    fs::perms dir, file;
  };
  const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  const fs::perms r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // Each case blocks just one thing. A writable file in a read-only directory is still no use,
  // since the rollback journal has to be created beside it.
  for (const Case& c : {Case{"read-only file", fs::perms::all, r},
                        Case{"read-only directory", rx, fs::perms::all}}) {
    fs::permissions(dir_, c.dir);
    fs::permissions(file(), c.file);
    // A failed EXPECT in the child would not reach the parent, so the result travels as the exit
    // status: 0 for a refusal that names the file, 1 for a store that opened, 2 for an error text
    // without the path.
    const int status = run_unprivileged([&] {
      std::string error;
      auto s = SqliteStore::open(file(), &error, 100);
      if (s) return 1;
      return error.find(file().string()) != std::string::npos ? 0 : 2;
    });
    // Permissions are restored before the skip or the check, so that TearDown can delete the
    // directory either way.
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(file(), fs::perms::all);
    if (status == 100) GTEST_SKIP() << "cannot drop root to check permissions";
    EXPECT_EQ(status, 0) << c.name;
  }
}

TEST(DefaultDataDir, FollowsXdgThenHome) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const char* old_home = std::getenv("HOME");
  // Copied at once, because the setenv calls below may invalidate what getenv returned. The old
  // pointers serve later only to tell unset from set.
  const std::string saved_xdg = old_xdg ? old_xdg : "";
  const std::string saved_home = old_home ? old_home : "";

  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and HOME is used instead. With neither
  // variable the result is an empty path.
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/ragyard"},
      {"", "/home/u", "/home/u/.local/share/ragyard"},
      {"relative/dir", "/home/u", "/home/u/.local/share/ragyard"},  // XDG wants absolute
      {nullptr, "/home/u", "/home/u/.local/share/ragyard"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    if (c.xdg)
      ::setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    if (c.home)
      ::setenv("HOME", c.home, 1);
    else
      ::unsetenv("HOME");
    EXPECT_EQ(engine::default_data_dir(), fs::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
  // A variable that was unset before is unset again rather than left empty, so later tests in this
  // process see the environment they started with.
  if (old_xdg)
    ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  if (old_home)
    ::setenv("HOME", saved_home.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
