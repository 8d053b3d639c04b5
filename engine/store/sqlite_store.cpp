#include "engine/store/sqlite_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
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
    fs::path target = with_suffix(file, ".corrupt-" + std::to_string(n));
    bool taken = fs::exists(fs::symlink_status(target, ec));
    for (const char* s : kSidecars) taken = taken || fs::exists(with_suffix(target, s), ec);
    if (taken) continue;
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
  bool needs_recovery = false;  // a hot journal that a read-only check cannot replay
};

// Runs one statement without results; returns the SQLite result code.
int exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

Opened fail_with(sqlite3* db, int rc, const std::string& what) {
  Opened o;
  o.result = is_damage(rc) ? OpenResult::NotAStore : OpenResult::Failed;
  o.reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  o.needs_recovery = rc == SQLITE_READONLY_ROLLBACK;
  return o;
}

Opened not_a_store(const std::string& reason) {
  return {OpenResult::NotAStore, reason, false};
}

constexpr const char* kUpsertSql =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Whether `db` is a whole store of ours: SQLite's full integrity check (which, unlike the
// quick one, also compares every index with its table), then our table in our layout.
Opened verify(sqlite3* db, const std::string& name) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) return fail_with(db, rc, "cannot check " + name);
  rc = sqlite3_step(st);
  std::string first;
  if (rc == SQLITE_ROW)
    if (const auto* t = sqlite3_column_text(st, 0)) first = reinterpret_cast<const char*>(t);
  const bool more = rc == SQLITE_ROW && sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) return fail_with(db, rc, "cannot check " + name);
  if (first != "ok" || more) {
    // SQLite's first finding, on one line.
    std::string finding = first.substr(0, 200);
    std::replace(finding.begin(), finding.end(), '\n', ' ');
    return not_a_store("damaged database: " + finding);
  }

  rc = sqlite3_prepare_v2(
      db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", -1, &st,
      nullptr);
  if (rc != SQLITE_OK) return fail_with(db, rc, "cannot read " + name);
  rc = sqlite3_step(st);
  const int has_settings = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) return fail_with(db, rc, "cannot read " + name);
  // Only an absent or empty file becomes a new store; a database without our table is
  // somebody else's, or ours damaged.
  if (!has_settings) return not_a_store("a database without a settings table");
  for (const char* sql : {"SELECT key, value FROM settings", kUpsertSql}) {
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_finalize(st);
    if ((rc & 0xff) == SQLITE_ERROR) return not_a_store("settings table of another layout");
    if (rc != SQLITE_OK) return fail_with(db, rc, "cannot read " + name);
  }
  return {OpenResult::Ok, {}, false};
}

// Opens `file` without creating it (read-only, or read-write for a private copy) and
// verifies it.
Opened check_file(const fs::path& file, const std::string& name, bool writable,
                  int busy_timeout_ms) {
  sqlite3* db = nullptr;
  const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  Opened o;
  if (rc != SQLITE_OK) {
    o = fail_with(db, rc, "cannot open " + name);
  } else {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busy_timeout_ms);
    o = verify(db, name);
  }
  sqlite3_close_v2(db);
  return o;
}

// Checks a copy of `file` and its journals in a temporary directory, where SQLite may replay
// a journal or a write-ahead log without touching the player's file.
Opened check_copy(const fs::path& file, int busy_timeout_ms) {
  static int serial = 0;
  std::error_code ec;
  const fs::path tmp_root = fs::temp_directory_path(ec);
  if (ec) return {OpenResult::Failed, "cannot check " + file.string() + ": " + ec.message(), false};
  const fs::path dir =
      tmp_root / ("ragyard-check-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  const fs::path copy = dir / "check.db";
  if (!ec) fs::copy_file(file, copy, ec);
  for (const char* s : kSidecars) {
    if (ec || std::string_view(s) == "-shm") continue;
    const fs::path side = with_suffix(file, s);
    if (fs::exists(side, ec)) fs::copy_file(side, with_suffix(copy, s), ec);
  }
  Opened o;
  if (ec)
    o = {OpenResult::Failed, "cannot check " + file.string() + ": " + ec.message(), false};
  else
    o = check_file(copy, file.string(), true, busy_timeout_ms);
  fs::remove_all(dir, ec);
  return o;
}

// The first bytes of a SQLite file: its magic text, then at 18 and 19 the journal format,
// 1 for a rollback journal (all this store writes), 2 for a write-ahead log, which a reader
// in place would open beside the file.
bool write_ahead_header(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[20] = {};
  in.read(head, sizeof head);
  return in.gcount() == sizeof head && std::memcmp(head, "SQLite format 3", 16) == 0 &&
         (head[18] == 2 || head[19] == 2);
}

// Whether an existing, non-empty `file` is a whole store, found without writing a byte to
// it: read-only in place (under a shared lock, so a writer elsewhere cannot tear what is
// read), or on a private copy when a journal or log would have to be replayed first.
Opened check_existing(const fs::path& file, int busy_timeout_ms) {
  if (!write_ahead_header(file)) {
    Opened o = check_file(file, file.string(), false, busy_timeout_ms);
    if (!o.needs_recovery) return o;
  }
  return check_copy(file, busy_timeout_ms);
}

}  // namespace

std::string SqliteStore::connect(bool create, int busy_timeout_ms) {
  close();
  values_.clear();
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(file_.c_str(), &db, flags, nullptr);
  db_ = db;  // closed by close() even when the open failed
  const std::string name = file_.string();
  if (rc != SQLITE_OK) return fail_with(db, rc, "cannot open " + name).reason;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busy_timeout_ms);

  // Rollback journal with full syncs: a committed set survives a crash or power loss.
  if ((rc = exec(db, "PRAGMA journal_mode=DELETE")) != SQLITE_OK)
    return fail_with(db, rc, "cannot read " + name).reason;
  if ((rc = exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
    return fail_with(db, rc, "cannot read " + name).reason;
  if (create) {
    rc = exec(db,
              "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, "
              "value INTEGER NOT NULL) WITHOUT ROWID");
    if (rc != SQLITE_OK) return fail_with(db, rc, "cannot create the store table").reason;
  }

  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr);
  if (rc != SQLITE_OK) return fail_with(db, rc, "cannot read " + name).reason;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const int klen = sqlite3_column_bytes(st, 0);
    if (!k || sqlite3_column_type(st, 1) != SQLITE_INTEGER) {
      log_warning("store: skipped a stored value that is not an integer");
      continue;
    }
    const sqlite3_int64 v = sqlite3_column_int64(st, 1);
    values_[std::string(k, static_cast<std::size_t>(klen))] =
        static_cast<int>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return fail_with(db, rc, "cannot read " + name).reason;

  const auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  };
  if ((rc = prep("BEGIN IMMEDIATE", &begin_)) != SQLITE_OK ||
      (rc = prep(kUpsertSql, &upsert_)) != SQLITE_OK ||
      (rc = prep("COMMIT", &commit_)) != SQLITE_OK ||
      (rc = prep("ROLLBACK", &rollback_)) != SQLITE_OK)
    return fail_with(db, rc, "cannot prepare the store").reason;
  return {};
}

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

  // A file that is there is checked before anything opens it for writing; only where there
  // is none (or an empty one, which holds nothing) is a new store made.
  const fs::file_status status = fs::status(file, ec);
  bool create = status.type() == fs::file_type::not_found;
  if (!create) {
    if (!fs::is_regular_file(status)) {
      set_error(file.string() + (ec ? ": " + ec.message() : std::string(" is not a regular file")));
      return nullptr;
    }
    const auto size = fs::file_size(file, ec);
    create = !ec && size == 0;
  }
  if (!create) {
    const Opened checked = check_existing(file, busy_timeout_ms);
    if (checked.result == OpenResult::Failed) {
      set_error(checked.reason);
      return nullptr;
    }
    if (checked.result == OpenResult::NotAStore) {
      std::string why;
      fs::path aside = move_aside(file, &why);
      if (aside.empty()) {
        set_error(file.string() + " is not a readable store (" + checked.reason + ") and " + why);
        return nullptr;
      }
      store->moved_aside_ = aside;
      log_warning("store: ", file.string(), " is not a readable store (", checked.reason,
                  "); moved aside to ", aside.string(), ", starting with defaults");
      create = true;
    }
  }

  if (std::string why = store->connect(create, busy_timeout_ms); !why.empty()) {
    store->close();
    set_error(why);
    return nullptr;
  }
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

bool SqliteStore::write_through(std::span<const StoreWrite> writes) {
  const std::string first = writes.empty() ? std::string() : writes.front().first;
  if (!db_ || !upsert_) {
    log_error("store: cannot save \"", first, "\": the store is not open");
    return false;
  }
  for (const auto& w : writes)
    if (w.first.size() > kMaxKeyBytes) {
      log_error("store: cannot save a key of ", w.first.size(), " bytes");
      return false;
    }
  auto step_reset = [](sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc;
  };
  int rc = step_reset(begin_);
  for (std::size_t i = 0; rc == SQLITE_DONE && i < writes.size(); ++i) {
    const auto& [key, value] = writes[i];
    // Keys come from outside: they are only ever bound, never part of the SQL text.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, value);
    rc = step_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  if (rc == SQLITE_DONE) rc = step_reset(commit_);
  if (rc != SQLITE_DONE) {
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) step_reset(rollback_);
    if (writes.size() == 1)
      log_error("store: cannot save \"", first, "\" = ", writes.front().second, ": ", why);
    else
      log_error("store: cannot save \"", first, "\" and ", writes.size() - 1, " more keys: ", why);
    return false;
  }
  for (const auto& [key, value] : writes) values_[key] = value;
  if (after_commit_) after_commit_();
  return true;
}

}  // namespace engine
