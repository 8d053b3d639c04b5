// Fuzzes the store's open: the input is the bytes of the progress file. Opening never
// crashes, never keeps a file that SQLite's integrity check rejects, and a file it moves
// aside is left exactly as it was.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/store/sqlite_store.h"
#include "tests/common/file_bytes.h"
#include "tests/common/sqlite_verdict.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// In memory where there is a tmpfs: the store syncs every write.
fs::path work_dir() {
  std::error_code ec;
  const fs::path base =
      fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("ragyard-fuzz-store-" + std::to_string(::getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Runtime rt;  // takes the store's warnings
  static engine::Runtime::Bind bind(rt);
  static const fs::path dir = [] {
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(work_dir(), ec);
    });
    return work_dir();
  }();
  const fs::path file = dir / engine::SqliteStore::kFileName;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  write_file(file, input);
  write_file(dir / "verdict.db", input);
  const bool sound =
      testing_support::integrity_verdict(dir / "verdict.db", SQLITE_OPEN_READWRITE) == "ok";

  std::string error;
  auto store = engine::SqliteStore::open(file, &error, 0);
  if (!store) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (store->moved_aside().empty()) {
    // Kept: SQLite found it whole (or there was nothing to keep), and it takes writes.
    if (size > 0 && !sound) __builtin_trap();
    if (!store->set_many({{"Ci888", 3}, {"fuzz", 4}}) || store->get("fuzz") != 4) __builtin_trap();
  } else {
    if (read_file(store->moved_aside()) != input) __builtin_trap();
    if (!store->all().empty()) __builtin_trap();  // the fresh store starts empty
  }
  store.reset();
  rt.log().clear();
  return 0;
}
