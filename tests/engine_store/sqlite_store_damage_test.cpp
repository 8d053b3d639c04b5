// Damaged and foreign store files: each is found before anything writes to it and kept byte
// for byte beside a fresh store; a file that only needs SQLite's own recovery keeps its values.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/file_bytes.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/store/sqlite_store.h"

namespace fs = std::filesystem;
using engine::SqliteStore;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// FNV-1a over the whole file.
std::uint64_t checksum(const fs::path& p) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : read_file(p)) h = (h ^ c) * 1099511628211ull;
  return h;
}

void sql(const fs::path& file, const std::string& text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err), SQLITE_OK) << err;
  sqlite3_free(err);
  sqlite3_close(db);
}

// Replaces `from` by `to` (same length) in the bytes of page `page` (from 1) only.
void patch_page(const fs::path& file, int page, const std::string& from, const std::string& to) {
  std::string bytes = read_file(file);
  const std::size_t begin = static_cast<std::size_t>(page - 1) * 4096;
  const std::size_t at = bytes.find(from, begin);
  ASSERT_TRUE(at != std::string::npos && at + from.size() <= begin + 4096) << from;
  bytes.replace(at, from.size(), to);
  write_file(file, bytes);
}

class DamagedStore : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("ragyard_damage_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

 public:
  fs::path file() const { return dir_ / SqliteStore::kFileName; }
  fs::path aside() const { return fs::path(file().native() + ".corrupt-1"); }

  // A store as the game writes it, holding a balance of 77.
  void make_store() {
    auto s = SqliteStore::open(file());
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->set("Ci888", 77));
    ASSERT_TRUE(s->set("4AF77f0u9", 3));
  }

 protected:
  engine::Runtime rt_;
  engine::Runtime::Bind bind_{rt_};  // the store logs through it
  fs::path dir_;
};

struct DamageCase {
  const char* name;
  std::function<void(DamagedStore&, const fs::path&)> make;
  const char* reason;  // in the warning
};

TEST_F(DamagedStore, IsMovedAsideUntouchedAndAFreshStoreTakesItsPlace) {
  const DamageCase cases[] = {
      // A rowid table whose key was patched in the table page but not in its index: the
      // quick check passes it, and writes would land in a row no lookup finds.
      {"patched key",
       [](DamagedStore&, const fs::path& f) {
         sql(f,
             "PRAGMA journal_mode=DELETE; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, "
             "value INTEGER NOT NULL); INSERT INTO settings VALUES ('Ci888', 77);");
         patch_page(f, 2, "Ci888", "Ci889");
       },
       "damaged database"},
      // The header says write-ahead log (which this store never writes) and a page is torn.
      {"WAL header",
       [](DamagedStore& t, const fs::path& f) {
         t.make_store();
         std::string bytes = read_file(f);
         bytes[18] = bytes[19] = 2;
         bytes[4096] = '\x55';  // page 2's type byte
         write_file(f, bytes);
       },
       ""},
      // 406 bytes of a database header whose schema reads as empty: no place for a new
      // table, whatever SQLite would make of it.
      {"406 bytes",
       [](DamagedStore&, const fs::path& f) {
         sql(f, "PRAGMA user_version = 7;");
         write_file(f, read_file(f).substr(0, 406));
       },
       "without a settings table"},
      // A sound database of somebody else, with no table of ours.
      {"foreign database",
       [](DamagedStore&, const fs::path& f) { sql(f, "CREATE TABLE notes (t TEXT);"); },
       "without a settings table"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    rt_.log().clear();
    c.make(*this, file());
    const std::uint64_t before = checksum(file());
    const auto size = fs::file_size(file());

    std::string error;
    auto s = SqliteStore::open(file(), &error, 100);
    if (!s || !fs::exists(aside())) {
      ADD_FAILURE() << "not moved aside: " << error;
      continue;
    }
    EXPECT_EQ(s->moved_aside(), aside());
    EXPECT_EQ(fs::file_size(aside()), size);
    EXPECT_EQ(checksum(aside()), before);
    // Nothing was left beside the kept copy either (a read of a WAL file makes two).
    for (const char* side : {"-journal", "-wal", "-shm"})
      EXPECT_FALSE(fs::exists(aside().native() + side)) << side;
    bool warned = false;
    for (const auto& l : rt_.log().lines())
      warned = warned || (l.level == engine::LogLevel::Warning &&
                          l.text.find("moved aside") != std::string::npos &&
                          l.text.find(c.reason) != std::string::npos &&
                          l.text.find('\n') == std::string::npos);  // one line
    EXPECT_TRUE(warned);

    // The fresh store starts empty and keeps what it is given.
    EXPECT_TRUE(s->all().empty());
    EXPECT_TRUE(s->set("Ci888", 5));
    s.reset();
    s = SqliteStore::open(file(), &error, 100);
    if (!s) {
      ADD_FAILURE() << error;
      continue;
    }
    EXPECT_TRUE(s->moved_aside().empty());
    EXPECT_EQ(s->get("Ci888"), 5);
    EXPECT_EQ(checksum(aside()), before);
  }
}

TEST_F(DamagedStore, ASoundFileInWriteAheadModeKeepsItsValues) {
  make_store();
  std::string bytes = read_file(file());
  bytes[18] = bytes[19] = 2;
  write_file(file(), bytes);
  std::string error;
  auto s = SqliteStore::open(file(), &error, 100);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->moved_aside().empty());
  EXPECT_EQ(s->get("Ci888"), 77);
  EXPECT_TRUE(s->set("Ci888", 78));
  s.reset();
  // Back in rollback-journal mode, and nothing left beside it.
  bytes = read_file(file());
  EXPECT_EQ(bytes[18], 1);
  EXPECT_EQ(bytes[19], 1);
  EXPECT_FALSE(fs::exists(file().native() + "-wal"));
  s = SqliteStore::open(file(), &error, 100);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->get("Ci888"), 78);
}

// A write cut off by a crash leaves a hot journal: SQLite's recovery brings back the last
// committed state, which is kept (the check runs on a copy, so the original is not written
// before it passes).
TEST_F(DamagedStore, AHotJournalIsReplayedNotTakenForDamage) {
  make_store();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file().c_str(), &db) != SQLITE_OK) ::_exit(2);
    // A tiny cache spills the transaction's pages into the file before the commit.
    sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE settings SET value = 1;", nullptr, nullptr,
                 nullptr);
    std::string insert = "INSERT INTO settings VALUES (printf('k%05d', ?1) || ?2, 0)";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, insert.c_str(), -1, &st, nullptr);
    const std::string pad(200, 'x');
    for (int i = 0; i < 3000; ++i) {
      sqlite3_bind_int(st, 1, i);
      sqlite3_bind_text(st, 2, pad.c_str(), -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    ::_exit(0);  // no commit, no close
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(file().native() + "-journal"));
  ASSERT_GT(fs::file_size(file()), 8192u) << "the transaction did not reach the file";

  std::string error;
  auto s = SqliteStore::open(file(), &error, 100);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->moved_aside().empty());
  EXPECT_EQ(s->all(), (std::map<std::string, int>{{"4AF77f0u9", 3}, {"Ci888", 77}}));
  EXPECT_FALSE(fs::exists(file().native() + "-journal"));
}

}  // namespace
