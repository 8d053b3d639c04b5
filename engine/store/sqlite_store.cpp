/*
 * Keeps integer settings in a SQLite database with a copy of them in memory. Opening creates or
 * inspects the file, loads its rows into the map and prepares the statements that later writes
 * reuse; a file that proves damaged or foreign is renamed, and opening is tried once more on a new
 * one. Opening ends with a trial write that is rolled back. Reads are answered from the map alone.
 * A write commits its row first and changes the map afterwards, so a failed write leaves the old
 * value visible.
 */
#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// NotAStore on the first try lets open() rename the file and start a new one; Failed leaves the
// file in place and reports the reason.
enum class OpenResult { Ok, NotAStore, Failed };

// Result codes that mean the bytes are not ours to read (rather than a passing I/O trouble
// such as a lock held by another run, which must never get the file moved aside).
bool is_damage(int rc) {
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The journal files that belong to a database file.
const char* const kSidecars[] = {"-journal", "-wal", "-shm"};

// Keys are short names; a longer one is a mistake, and its size must fit SQLite's int.
constexpr std::size_t kMaxKeyBytes = 1 << 16;

// Appends to the whole name instead of replacing the extension: progress.db with -wal gives
// progress.db-wal, the name SQLite itself uses.
fs::path with_suffix(const fs::path& p, const std::string& suffix) {
  return fs::path(p.native() + suffix);
}

}  // namespace

fs::path default_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid for XDG and ignored.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "ragyard";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "ragyard";
  return {};
}

fs::path move_aside(const fs::path& file, std::string* error) {
  std::error_code ec;
  for (int n = 1; n < 100000; ++n) {
    const fs::path target = with_suffix(file, ".corrupt-" + std::to_string(n));
    // symlink_status does not follow links, so a dangling link also counts as taken. The sidecar
    // names must be free too, since a POSIX rename silently replaces an existing target.
    bool taken = fs::exists(fs::symlink_status(target, ec));
    for (const char* s : kSidecars) taken = taken || fs::exists(with_suffix(target, s), ec);
    if (taken) continue;
    // The database goes first: if this rename fails, its journals have not moved and still stand
    // beside it.
    fs::rename(file, target, ec);
    if (ec) {
      if (error) *error = "cannot move " + file.string() + " aside: " + ec.message();
      return {};
    }
    // A stale journal next to a new empty file could be replayed into it; it goes along.
    for (const char* s : kSidecars) {
      const fs::path side = with_suffix(file, s);
      if (fs::exists(fs::symlink_status(side, ec))) fs::rename(side, with_suffix(target, s), ec);
    }
    return target;
  }
  if (error) *error = "cannot move " + file.string() + " aside: no free name";
  return {};
}

namespace {

struct Opened {
  OpenResult result = OpenResult::Failed;
  std::string reason;
};

// Runs one statement without results; returns the SQLite result code.
int exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Call this while db is still open, since the text is the connection's latest error. A null db
// means SQLite could not allocate a connection, and the code's generic text is used.
Opened fail_with(sqlite3* db, int rc, const std::string& what) {
  Opened o;
  o.result = is_damage(rc) ? OpenResult::NotAStore : OpenResult::Failed;
  o.reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return o;
}

Opened not_a_store(const std::string& reason) {
  return {OpenResult::NotAStore, reason};
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, std::string* error,
                                               int busy_timeout_ms) {
  auto set_error = [&](const std::string& e) {
    if (error) *error = e;
  };
  if (file.empty()) {
    set_error("no store file given");
    return nullptr;
  }
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      set_error("cannot create " + file.parent_path().string() + ": " + ec.message());
      return nullptr;
    }
  }

  std::unique_ptr<SqliteStore> store(new SqliteStore());
  store->file_ = file;

  // May run twice on the same store, so it first drops the handles and values of the earlier try.
  // Early returns leave the connection and any prepared members for close() to release.
  auto attempt = [&]() -> Opened {
    store->close();
    store->values_.clear();
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    store->db_ = db;  // closed by close() even when the open failed
    if (rc != SQLITE_OK) return fail_with(db, rc, "cannot open " + file.string());
    sqlite3_extended_result_codes(db, 1);
    // Set before the first statement that touches the file, so a lock held elsewhere is waited
    // for, 2000 ms by default, before the attempt fails.
    sqlite3_busy_timeout(db, busy_timeout_ms);

    // Rollback journal with full syncs: a committed set survives a crash or power loss.
    if ((rc = exec(db, "PRAGMA journal_mode=DELETE")) != SQLITE_OK)
      return fail_with(db, rc, "cannot read " + file.string());
    if ((rc = exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
      return fail_with(db, rc, "cannot read " + file.string());

    // What the file holds: nothing yet (new or empty file), our table, or something else.
    sqlite3_stmt* st = nullptr;
    // With no rows the sum is NULL, which reads as 0, so the count tells an empty file. Two
    // unrelated tables give 2 and 0: a foreign database.
    rc = sqlite3_prepare_v2(db, "SELECT count(*), sum(name = 'settings') FROM sqlite_schema", -1,
                            &st, nullptr);
    if (rc != SQLITE_OK) return fail_with(db, rc, "cannot read " + file.string());
    rc = sqlite3_step(st);
    const int objects = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    const int has_settings = rc == SQLITE_ROW ? sqlite3_column_int(st, 1) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail_with(db, rc, "cannot read " + file.string());

    if (objects == 0) {
      rc = exec(db,
                "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                "WITHOUT ROWID");
      if (rc != SQLITE_OK) return fail_with(db, rc, "cannot create the store table");
    } else if (!has_settings) {
      return not_a_store("a database without a settings table");
    } else {
      st = nullptr;
      rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
      if (rc != SQLITE_OK) return fail_with(db, rc, "cannot check " + file.string());
      // The check yields a single "ok" row or rows describing problems, so the first row decides.
      // Without a row the result code decides, because a lock or I/O error does not prove damage.
      rc = sqlite3_step(st);
      const bool ok =
          rc == SQLITE_ROW &&
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
      sqlite3_finalize(st);
      if (!ok) {
        if (rc != SQLITE_ROW) return fail_with(db, rc, "cannot check " + file.string());
        return not_a_store("damaged database");
      }
    }

    // Load. A wrong column layout fails here and counts as a foreign file.
    st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
      if ((rc & 0xff) == SQLITE_ERROR) return not_a_store("settings table of another layout");
      return fail_with(db, rc, "cannot read " + file.string());
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const int klen = sqlite3_column_bytes(st, 0);
      // SQLite's column types are not strict by default, so a column declared INTEGER can still
      // hold text or a real number.
      if (!k || sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
        log_warning("store: skipped a stored value that is not an integer");
        continue;
      }
      const sqlite3_int64 v = sqlite3_column_int64(st, 1);
      // 3000000000 in the file loads as 2147483647; the stored row is not changed.
      store->values_[std::string(k, static_cast<std::size_t>(klen))] =
          static_cast<int>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
    }
    sqlite3_finalize(st);
    // The loop also stops on errors, so anything but SQLITE_DONE means the map may be incomplete
    // and must not be used.
    if (rc != SQLITE_DONE) return fail_with(db, rc, "cannot read " + file.string());

    const auto prep = [&](const char* sql, sqlite3_stmt** out) {
      return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    };
    // IMMEDIATE takes the write lock at BEGIN, so a competing writer is met there and not midway
    // through the transaction.
    if ((rc = prep("BEGIN IMMEDIATE", &store->begin_)) != SQLITE_OK ||
        (rc = prep("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                   &store->upsert_)) != SQLITE_OK ||
        (rc = prep("COMMIT", &store->commit_)) != SQLITE_OK ||
        (rc = prep("ROLLBACK", &store->rollback_)) != SQLITE_OK) {
      // The upsert can fail although the SELECT worked: ON CONFLICT (key) needs a unique or
      // primary key on that column.
      if ((rc & 0xff) == SQLITE_ERROR) return not_a_store("settings table of another layout");
      return fail_with(db, rc, "cannot prepare the store");
    }
    return {OpenResult::Ok, {}};
  };

  Opened o = attempt();
  if (o.result == OpenResult::NotAStore) {
    // The connection must release the file before the rename, or it would keep using the moved
    // file.
    store->close();
    std::string why;
    fs::path aside = move_aside(file, &why);
    if (aside.empty()) {
      set_error(file.string() + " is not a readable store (" + o.reason + ") and " + why);
      return nullptr;
    }
    store->moved_aside_ = aside;
    log_warning("store: ", file.string(), " is not a readable store (", o.reason,
                "); moved aside to ", aside.string(), ", starting with defaults");
    // There is no third try: if this one fails for whatever reason, open() returns nullptr.
    o = attempt();
  }
  if (o.result != OpenResult::Ok) {
    store->close();
    set_error(o.reason);
    return nullptr;
  }
  // SQLite may fall back to read-only access when a file cannot be opened for writing, so a
  // successful open does not prove that saving works.
  if (std::string why = store->check_writable(); !why.empty()) {
    store->close();
    set_error(why);
    return nullptr;
  }
  return store;
}

SqliteStore::~SqliteStore() {
  close();
}

void SqliteStore::close() {
  // Finalizing null does nothing and pointers are cleared, so this also works on a half-opened or
  // already closed store.
  for (sqlite3_stmt** st : {&begin_, &upsert_, &commit_, &rollback_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteStore::has(const std::string& key) const {
  return values_.count(key) > 0;
}

int SqliteStore::get(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

std::string SqliteStore::check_writable() {
  if (sqlite3_db_readonly(db_, "main") == 1) return file_.string() + " is read-only";
  // The reset makes the statement reusable and ends its hold on the database; the code returned is
  // the one from the step.
  auto step_reset = [](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc;
  };
  // Writing a page creates the rollback journal beside the file, so this also finds a
  // directory that takes no new files.
  int rc = step_reset(begin_);
  if (rc == SQLITE_DONE) {
    static const char kProbe[] = "\x01write check";
    // The length leaves out the terminating zero: 13 - 1 = 12 bytes. SQLITE_STATIC makes no copy,
    // which the static array allows.
    sqlite3_bind_text(upsert_, 1, kProbe, sizeof kProbe - 1, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, 0);
    rc = step_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  std::string why;
  if (rc != SQLITE_DONE) why = "cannot write to " + file_.string() + ": " + sqlite3_errmsg(db_);
  // Autocommit is off while a transaction is open. A failed BEGIN opened none, and some errors
  // roll back by themselves, so ROLLBACK runs just when needed.
  if (!sqlite3_get_autocommit(db_)) step_reset(rollback_);
  return why;
}

bool SqliteStore::write_through(const std::string& key, int value) {
  if (!db_ || !upsert_) {
    log_error("store: cannot save \"", key, "\": the store is not open");
    return false;
  }
  // 65536 bytes still pass and 65537 are refused, which keeps the cast to int below in range.
  if (key.size() > kMaxKeyBytes) {
    log_error("store: cannot save a key of ", key.size(), " bytes");
    return false;
  }
  auto step_reset = [](sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc;
  };
  int rc = step_reset(begin_);
  if (rc == SQLITE_DONE) {
    // Keys come from outside: they are only ever bound, never part of the SQL text.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, value);
    rc = step_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    // A failed upsert skips the commit. A commit that fails, for example on a lock, can leave the
    // transaction open for the rollback below.
    if (rc == SQLITE_DONE) rc = step_reset(commit_);
  }
  if (rc != SQLITE_DONE) {
    // Copied before the rollback, which would overwrite the connection's error text.
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) step_reset(rollback_);
    log_error("store: cannot save \"", key, "\" = ", value, ": ", why);
    return false;
  }
  values_[key] = value;
  // Runs after the map is updated, so a hook that reads the store sees the new value.
  if (after_commit_) after_commit_();
  return true;
}

}  // namespace engine
