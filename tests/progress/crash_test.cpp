// A child process earns and spends coins through the game's classes on the SQLite store and is
// killed with SIGKILL at random moments. After every kill the store opens, passes SQLite's
// integrity check, and holds every change the child saw the game report as done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "engine/store/sqlite_store.h"
#include "progress/SaveDataController.h"
#include "tests/progress/progress_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEarn = 3;
constexpr int kPrice = 7;

void report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  // One write per line: the parent never sees half a line from a finished write.
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}

// Child: every third operation buys a living, the others earn coins. Before each it reports
// what the store will hold if it succeeds; after the game shows it as done, it reports that.
[[noreturn]] void child(const fs::path& file, int fd) {
  CoinRig rig;
  auto store = engine::SqliteStore::open(file);
  if (!store) _exit(2);
  rig.h.runtime().set_store(std::move(store));
  rig.build(0, std::vector<int>(8, kPrice));
  int balance = rig.counter->Coins();
  report(fd, "start " + std::to_string(balance));
  for (int op = 0; op < 5000; ++op) {
    const int item = op % 8;
    if (op % 3 == 2 && balance >= kPrice) {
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
    report(fd, "done");
  }
  _exit(0);
}

struct Stored {
  bool opened = false;
  std::string integrity;
  int balance = 0;
  std::array<bool, 8> owned{};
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
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      s.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return s;
}

TEST(StoreCrash, KilledAtRandomMomentsKeepsEveryChangeReportedDone) {
  const fs::path dir = fs::temp_directory_path() / ("ragyard_crash_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / engine::SqliteStore::kFileName;

  std::mt19937 rng(20261225);
  std::uniform_int_distribution<int> wait_us(0, 100000);
  // What the store must hold: the last reported balance, or the one of an operation that was
  // under way; the unlocks of finished purchases.
  int done_balance = -1;  // unknown before the first run
  int pending_balance = -1;
  std::array<bool, 8> owned{};
  int ops_done = 0;

  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      child(file, fds[1]);
    }
    ::close(fds[1]);
    ::usleep(static_cast<useconds_t>(wait_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself with status " << status;

    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);

    std::istringstream lines(text);
    std::string line;
    int pending_item = -1;
    while (std::getline(lines, line)) {
      if (lines.eof() && !text.empty() && text.back() != '\n') break;  // cut off mid-line
      std::istringstream in(line);
      std::string word;
      in >> word;
      if (word == "start") {
        int b = 0;
        in >> b;
        if (done_balance >= 0) {
          EXPECT_EQ(b, done_balance) << "the game started from another balance";
        }
        done_balance = b;
        pending_balance = -1;
      } else if (word == "try") {
        in >> pending_balance >> pending_item;
      } else if (word == "done") {
        done_balance = pending_balance;
        if (pending_item >= 0) owned[static_cast<std::size_t>(pending_item)] = true;
        pending_balance = -1;
        pending_item = -1;
        ++ops_done;
      }
    }

    const Stored s = read_store(file);
    ASSERT_TRUE(s.opened) << "the store did not open, or was moved aside as damaged";
    EXPECT_EQ(s.integrity, "ok");
    if (done_balance >= 0) {
      if (s.balance != done_balance && pending_balance >= 0) {
        EXPECT_EQ(s.balance, pending_balance);
        done_balance = pending_balance;  // the write landed before the kill
        if (pending_item >= 0) {
          EXPECT_TRUE(s.owned[static_cast<std::size_t>(pending_item)])
              << "coins were taken for living " << pending_item << " and it stayed locked";
          owned[static_cast<std::size_t>(pending_item)] = true;
        }
      } else {
        EXPECT_EQ(s.balance, done_balance);
      }
    }
    for (std::size_t i = 0; i < 8; ++i)
      if (owned[i]) {
        EXPECT_TRUE(s.owned[i]) << "living " << i << " was bought and is locked again";
      }
    owned = s.owned;  // an unlock written just before the kill stays
  }
  EXPECT_GT(ops_done, 40) << "the kills came too early to test anything";
  fs::remove_all(dir);
}

}  // namespace
