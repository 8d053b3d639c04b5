// A child process earns and spends coins through the game's classes on the SQLite store and is
// killed with SIGKILL at chosen points: just before a chosen call that changes a file (a
// write, sync, truncate or delete, counted by a file-system shim under SQLite). After every
// kill the store opens, passes SQLite's integrity check, and holds either the state before
// the operation under way or the state after it, never a part of each.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "common/sqlite_verdict.h"
#include "engine/store/sqlite_store.h"
#include "progress/SaveDataController.h"
#include "tests/progress/progress_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEarn = 3;
constexpr int kPrice = 7;

// The default VFS with every call that changes a file counted; the process kills itself
// just before call number `kill_at`, as a power cut or a SIGKILL there would stop it.
namespace killvfs {

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
sqlite3_io_methods methods;
long calls = 0;
long kill_at = -1;

void point() {
  if (++calls == kill_at) ::kill(::getpid(), SIGKILL);
}

struct File {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* inner(sqlite3_file* f) {
  return reinterpret_cast<File*>(f)->real;
}

int x_close(sqlite3_file* f) {
  return inner(f)->pMethods->xClose(inner(f));
}
int x_read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return inner(f)->pMethods->xRead(inner(f), buf, n, off);
}
int x_write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  point();
  return inner(f)->pMethods->xWrite(inner(f), buf, n, off);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
  point();
  return inner(f)->pMethods->xTruncate(inner(f), size);
}
int x_sync(sqlite3_file* f, int flags) {
  point();
  return inner(f)->pMethods->xSync(inner(f), flags);
}
int x_size(sqlite3_file* f, sqlite3_int64* size) {
  return inner(f)->pMethods->xFileSize(inner(f), size);
}
int x_lock(sqlite3_file* f, int l) {
  return inner(f)->pMethods->xLock(inner(f), l);
}
int x_unlock(sqlite3_file* f, int l) {
  return inner(f)->pMethods->xUnlock(inner(f), l);
}
int x_reserved(sqlite3_file* f, int* out) {
  return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int x_control(sqlite3_file* f, int op, void* arg) {
  return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int x_sector(sqlite3_file* f) {
  return inner(f)->pMethods->xSectorSize(inner(f));
}
int x_device(sqlite3_file* f) {
  return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  auto* file = reinterpret_cast<File*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = real->xOpen(real, name, file->real, flags, out_flags);
  file->base.pMethods = file->real->pMethods ? &methods : nullptr;
  return rc;
}
int x_delete(sqlite3_vfs*, const char* name, int sync_dir) {
  point();  // deleting the rollback journal is what commits a transaction
  return real->xDelete(real, name, sync_dir);
}

// Makes the shim the default VFS of this process (the child only).
void install(long kill_before) {
  real = sqlite3_vfs_find(nullptr);
  shim = *real;
  shim.zName = "killvfs";
  shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  shim.xOpen = x_open;
  shim.xDelete = x_delete;
  methods = {};
  methods.iVersion = 1;  // no shared memory: rollback journals only, as the store uses
  methods.xClose = x_close;
  methods.xRead = x_read;
  methods.xWrite = x_write;
  methods.xTruncate = x_truncate;
  methods.xSync = x_sync;
  methods.xFileSize = x_size;
  methods.xLock = x_lock;
  methods.xUnlock = x_unlock;
  methods.xCheckReservedLock = x_reserved;
  methods.xFileControl = x_control;
  methods.xSectorSize = x_sector;
  methods.xDeviceCharacteristics = x_device;
  kill_at = kill_before;
  sqlite3_vfs_register(&shim, 1);
}

}  // namespace killvfs

void report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  // One write per line: the parent never sees half a line from a finished write.
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}

// What the child does once the store is open.
enum class Script { Purchase, EarnAndBuy };

// Child: opens the store through the shim, then either buys living 0 once or, for many
// operations, buys a living every third time and earns coins the other times. Before each
// operation it reports what the store will hold if it succeeds; after the game shows it as
// done, it reports that. `kill_after` counts file changes from the moment the store is open
// (and so is the same for the same starting file); -1 never kills.
[[noreturn]] void child(const fs::path& file, int fd, Script script, long kill_after) {
  killvfs::install(-1);
  CoinRig rig;
  auto store = engine::SqliteStore::open(file);
  if (!store) _exit(2);
  rig.h.runtime().set_store(std::move(store));
  rig.build(0, std::vector<int>(8, kPrice));
  if (kill_after >= 0) killvfs::kill_at = killvfs::calls + kill_after;
  int balance = rig.counter->Coins();
  report(fd, "start " + std::to_string(balance) + " " + std::to_string(killvfs::calls));
  const int ops = script == Script::Purchase ? 1 : 5000;
  for (int op = 0; op < ops; ++op) {
    const int item = op % 8;
    if ((script == Script::Purchase || op % 3 == 2) && balance >= kPrice) {
      report(fd, "try " + std::to_string(balance - kPrice) + " " + std::to_string(item));
      rig.shop->Buy_Living_item(item, kPrice);
      if (rig.counter->Coins() != balance - kPrice ||
          rig.counter_text() != std::to_string(balance - kPrice))
        _exit(4);
      balance -= kPrice;
    } else {
      report(fd, "try " + std::to_string(balance + kEarn) + " -1");
      if (!rig.side->controller->Add_coins(kEarn)) _exit(5);
      if (rig.counter_text() != std::to_string(balance + kEarn)) _exit(6);
      balance += kEarn;
    }
    report(fd, "done " + std::to_string(killvfs::calls));
  }
  _exit(0);
}

struct ChildRun {
  bool killed = false;
  int exit_status = -1;
  std::string text;  // what the child reported
};

ChildRun run_child(const fs::path& file, Script script, long kill_after) {
  ChildRun r;
  int fds[2];
  if (::pipe(fds) != 0) return r;
  const pid_t pid = ::fork();
  if (pid < 0) return r;
  if (pid == 0) {
    ::close(fds[0]);
    child(file, fds[1], script, kill_after);
  }
  ::close(fds[1]);
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    r.text.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  r.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

struct Stored {
  bool opened = false;
  std::string integrity;
  int balance = 0;
  std::array<bool, 8> owned{};
  bool operator==(const Stored&) const = default;
};

Stored read_store(const fs::path& file) {
  Stored s;
  {
    auto store = engine::SqliteStore::open(file);
    if (!store || !store->moved_aside().empty()) return s;
    s.opened = true;
    s.balance = store->get(SaveDataController::COINS_KEY, -1);
    for (std::size_t i = 0; i < 8; ++i)
      s.owned[i] = store->get(SaveDataController::Living_Items_Keys[i], 0) != 0;
  }
  s.integrity = testing_support::integrity_verdict(file, SQLITE_OPEN_READONLY);
  return s;
}

std::string describe(const Stored& s) {
  std::string out = std::to_string(s.balance) + " coins, owned:";
  for (std::size_t i = 0; i < 8; ++i)
    if (s.owned[i]) out += " " + std::to_string(i);
  return out;
}

class StoreCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("ragyard_crash_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path file() const { return dir_ / engine::SqliteStore::kFileName; }
  fs::path dir_;
};

TEST_F(StoreCrash, EveryKillDuringAPurchaseLeavesTheOldStateOrTheNewWhole) {
  {
    auto store = engine::SqliteStore::open(file());
    ASSERT_TRUE(store && store->set(SaveDataController::COINS_KEY, 20));
  }
  const std::string pristine = [&] {
    std::ifstream in(file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  auto restore = [&] {
    fs::remove(file().native() + "-journal");
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << pristine;
  };
  Stored before;
  before.opened = true;
  before.integrity = "ok";
  before.balance = 20;
  Stored after = before;
  after.balance = 20 - kPrice;
  after.owned[0] = true;

  // A run to the end counts the file changes the purchase makes.
  const ChildRun whole = run_child(file(), Script::Purchase, -1);
  ASSERT_EQ(whole.exit_status, 0) << whole.text;
  long start = 0, end = 0;
  {
    std::istringstream in(whole.text);
    std::string word;
    int balance = 0;
    in >> word >> balance >> start;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("done ", 0) == 0) end = std::stol(line.substr(5));
  }
  ASSERT_GT(end, start + 1) << "the purchase changed no file";
  EXPECT_EQ(read_store(file()), after);

  // A kill before each of those changes in turn.
  int old_states = 0;
  for (long k = 1; k <= end - start; ++k) {
    SCOPED_TRACE("killed before file change " + std::to_string(k) + " of " +
                 std::to_string(end - start));
    restore();
    const ChildRun r = run_child(file(), Script::Purchase, k);
    ASSERT_TRUE(r.killed) << "the child stopped by itself with status " << r.exit_status;
    const Stored s = read_store(file());
    ASSERT_TRUE(s.opened) << "the store did not open, or was moved aside as damaged";
    EXPECT_EQ(s.integrity, "ok");
    EXPECT_TRUE(s == before || s == after) << describe(s);
    old_states += s == before;
  }
  // Until the journal is gone the purchase has not happened.
  EXPECT_EQ(old_states, end - start);
}

TEST_F(StoreCrash, KilledAtChosenPointsKeepsEveryChangeReportedDone) {
  std::mt19937 rng(20261225);
  // About 25 to 100 operations per run (each makes a handful of file changes).
  std::uniform_int_distribution<long> kill_after(1, 600);
  // What the store must hold: the state after the last reported operation, or after the one
  // under way.
  Stored done;
  done.opened = true;
  done.integrity = "ok";
  done.balance = -1;  // unknown before the first run
  int ops_done = 0;

  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const ChildRun r = run_child(file(), Script::EarnAndBuy, kill_after(rng));
    ASSERT_TRUE(r.killed) << "the child stopped by itself with status " << r.exit_status;

    std::istringstream lines(r.text);
    std::optional<Stored> pending;
    for (std::string line; std::getline(lines, line);) {
      if (lines.eof() && !r.text.empty() && r.text.back() != '\n') break;  // cut off mid-line
      std::istringstream in(line);
      std::string word;
      in >> word;
      if (word == "start") {
        int b = 0;
        in >> b;
        if (done.balance >= 0) {
          EXPECT_EQ(b, done.balance) << "the game started from another balance";
        }
        done.balance = b;
      } else if (word == "try") {
        int item = -1;
        pending = done;
        in >> pending->balance >> item;
        if (item >= 0) pending->owned[static_cast<std::size_t>(item)] = true;
      } else if (word == "done" && pending) {
        done = *pending;
        pending.reset();
        ++ops_done;
      }
    }

    const Stored s = read_store(file());
    ASSERT_TRUE(s.opened) << "the store did not open, or was moved aside as damaged";
    EXPECT_EQ(s.integrity, "ok");
    if (pending && s == *pending) {
      done = s;  // the change landed just before the kill
    } else {
      EXPECT_EQ(s, done) << describe(s) << " instead of " << describe(done)
                         << (pending ? " or " + describe(*pending) : std::string());
      done = s;
    }
  }
  // The kill points are fixed by the seed, so this count is too.
  EXPECT_GT(ops_done, 40) << "the kills came too early to test anything";
}

}  // namespace
