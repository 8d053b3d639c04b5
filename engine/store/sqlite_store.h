#pragma once
// Stored settings in a SQLite file: every change (one set, or one set_many) is its own durable
// transaction.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The game's store: an SQLite file in the data directory, each change one transaction.
class SqliteStore : public Store {
 public:
  /// Name of the store file inside the data directory.
  static constexpr const char* kFileName = "progress.db";

  /// Opens or creates the store file (and its directories) and checks that it can be
  /// written. An existing file is checked whole before anything writes to it; one that is
  /// not a whole store of ours is moved aside untouched to "<name>.corrupt-<N>" with a
  /// warning and a fresh one is made. A new store is made only where there was no file (or
  /// an empty one). nullptr with the reason in `error` when no writable store can be opened
  /// (a read-only file or directory among them).
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file,
                                           std::string* error = nullptr,
                                           int busy_timeout_ms = 2000);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  [[nodiscard]] bool has(const std::string& key) const override;
  [[nodiscard]] int get(const std::string& key, int fallback = 0) const override;
  [[nodiscard]] std::map<std::string, int> all() const override { return values_; }

  /// Saved scenes in their own table of the same file (sqlite_scenes.cpp), opened on first use.
  SceneSlots& scenes() override;

  /// The store's file.
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  /// Called after each committed change: a platform whose files live in memory until flushed
  /// (a browser's) saves them here.
  void set_after_commit(std::function<void()> hook) { after_commit_ = std::move(hook); }
  /// Where a damaged file was moved at open, or empty.
  [[nodiscard]] const std::filesystem::path& moved_aside() const { return moved_aside_; }

 private:
  SqliteStore() = default;
  bool write_through(std::span<const StoreWrite> writes) override;
  /// Opens the checked (or new) file for writing and loads it: the empty string, or why not.
  [[nodiscard]] std::string connect(bool create, int busy_timeout_ms);
  /// A write that is rolled back: the empty string, or why the file cannot take writes.
  [[nodiscard]] std::string check_writable();
  void close();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::filesystem::path file_;
  std::filesystem::path moved_aside_;
  // What the file holds: filled at open, updated after each durable write.
  std::map<std::string, int> values_;
  std::function<void()> after_commit_;
  std::unique_ptr<SceneSlots> scenes_;
};

/// The user's data directory for the game: $XDG_DATA_HOME/ragyard, else
/// $HOME/.local/share/ragyard; empty when neither variable is set.
std::filesystem::path default_data_dir();

/// Moves `file` (and its journal) aside to the first free "<name>.corrupt-<N>"; returns the
/// new path, or empty on failure with the reason in `error`. Never deletes anything.
std::filesystem::path move_aside(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
