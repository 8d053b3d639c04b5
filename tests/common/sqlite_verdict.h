#pragma once
// SQLite's own verdict on a store file, for the tests that check what the store left behind.
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace testing_support {

/// The first row of SQLite's integrity check of the file opened with `open_flags`: "ok" for a
/// sound file, else its first complaint; empty when the file cannot be opened or checked.
inline std::string integrity_verdict(const std::filesystem::path& file, int open_flags) {
  std::string verdict;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, open_flags, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) verdict = t;
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return verdict;
}

}  // namespace testing_support
