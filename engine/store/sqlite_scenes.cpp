// Saved scenes in the store file's own "scenes" table, on a connection of their own so the
// store's settings code stays as it is. The table is made on first use.
#include <sqlite3.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/store/sqlite_store.h"

namespace engine {

namespace {

// Keeps each saved scene as one row of the scenes table, reached through a second connection to
// the store's file. The constructor opens that connection and makes the table; if either fails,
// the null handle makes later calls report failure or return nothing. Saving and erasing share one
// transaction routine, which runs the commit hook only once the change has landed. Reads go
// straight to the table, with no cached copy in between.
class SqliteSceneSlots : public SceneSlots {
 public:
  SqliteSceneSlots(const std::filesystem::path& file, std::function<void()> after_commit)
      : after_commit_(std::move(after_commit)) {
    // The store made the file already; a missing one is not silently created here.
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, 2000);
      rc = sqlite3_exec(db_,
                        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; "
                        "CREATE TABLE IF NOT EXISTS scenes (slot INTEGER PRIMARY KEY NOT NULL, "
                        "data BLOB NOT NULL)",
                        nullptr, nullptr, nullptr);
    }
    // A failed open can still hand back a handle, so it is closed here too, after its message has
    // been read.
    if (rc != SQLITE_OK) {
      log_error("store: cannot open the saved scenes in ", file.string(), ": ",
                db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
      sqlite3_close_v2(db_);
      db_ = nullptr;
    }
  }
  ~SqliteSceneSlots() override { sqlite3_close_v2(db_); }
  SqliteSceneSlots(const SqliteSceneSlots&) = delete;
  SqliteSceneSlots& operator=(const SqliteSceneSlots&) = delete;

  bool put(int slot, std::string_view bytes) override {
    // The length is later cast to int for the bind, so a blob above that range is refused before
    // the cast could wrap.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
      log_error("store: a saved scene of ", bytes.size(), " bytes is too large");
      return false;
    }
    return write(slot,
                 "INSERT INTO scenes (slot, data) VALUES (?1, ?2) "
                 "ON CONFLICT (slot) DO UPDATE SET data = excluded.data",
                 &bytes);
  }

  std::optional<std::string> get(int slot, std::string* error) const override {
    // Cleared first, so nothing returned with an empty error means an empty slot, while a failure
    // leaves text here.
    if (error) error->clear();
    if (!db_) {
      if (error) *error = "the saved scenes cannot be opened";
      return std::nullopt;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT data FROM scenes WHERE slot = ?1", -1, &st, nullptr);
    std::optional<std::string> out;
    if (rc == SQLITE_OK) {
      sqlite3_bind_int(st, 1, slot);
      rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 0));
        const int n = sqlite3_column_bytes(st, 0);
        // SQLite gives a null pointer for a zero-length blob; that becomes an empty string, which
        // still counts as an occupied slot.
        out = std::string(p ? p : "", p ? static_cast<std::size_t>(n) : 0);
        // A found row counts as success, so the check below treats it like a finished query and
        // sets no error.
        rc = SQLITE_DONE;
      }
    }
    if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return out;
  }

  std::vector<int> list() const override {
    std::vector<int> out;
    if (!db_) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT slot FROM scenes ORDER BY slot", -1, &st, nullptr) ==
        SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    return out;
  }

  // Erasing an empty slot matches no row but still commits, returns true and runs the hook.
  bool erase(int slot) override {
    return write(slot, "DELETE FROM scenes WHERE slot = ?1", nullptr);
  }

 private:
  // One statement in its own immediate transaction: all of it lands or none.
  bool write(int slot, const char* sql, const std::string_view* bytes) {
    if (!db_) {
      log_error("store: cannot save scene slot ", slot, ": the saved scenes are not open");
      return false;
    }
    // Takes the write lock up front, waiting up to the 2000 ms busy timeout, so a lock held
    // elsewhere shows up before any change.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_int(st, 1, slot);
      if (bytes)
        sqlite3_bind_blob(st, 2, bytes->data(), static_cast<int>(bytes->size()), SQLITE_STATIC);
      rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Finalized before COMMIT so no statement is still active; when BEGIN or the prepare failed
    // this is a null pointer, which SQLite accepts.
    sqlite3_finalize(st);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // Copied before ROLLBACK, which would replace the connection's message.
      const std::string why = sqlite3_errmsg(db_);
      // Autocommit is off only inside a transaction, so a failed BEGIN skips the rollback.
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      log_error("store: cannot save scene slot ", slot, ": ", why);
      return false;
    }
    if (after_commit_) after_commit_();
    return true;
  }

  sqlite3* db_ = nullptr;
  std::function<void()> after_commit_;
};

}  // namespace

SceneSlots& SqliteStore::scenes() {
  // Built once, even if its open fails, which is not retried. The lambda reads the store's hook at
  // each commit, so one set later still takes effect.
  if (!scenes_)
    scenes_ = std::make_unique<SqliteSceneSlots>(file_, [this] {
      if (after_commit_) after_commit_();
    });
  return *scenes_;
}

}  // namespace engine
