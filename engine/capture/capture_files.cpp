/*
 * Picks the folder that captures are written to and builds the sinks that deliver finished bytes.
 * The folder lookup tries the user-dirs.dirs entry, then an existing Pictures folder under home,
 * then the caller's data directory. A sink is a callable that takes a name and bytes, fills in a
 * message for the user and returns whether delivery worked. One sink writes to disk; the other
 * hands the bytes to the browser page and reports failure outside an Emscripten build.
 */
#include "engine/capture/capture_files.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

namespace {

// The value of KEY="..." in a user-dirs.dirs file, with $HOME expanded; empty when absent.
std::string user_dir(const std::filesystem::path& file, const std::string& key,
                     const std::string& home) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The key must open the line with "=" right behind it, so commented-out lines and longer keys
    // do not match. The first match decides the result.
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string v = line.substr(key.size() + 1);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) {
      if (home.empty()) return {};
      // Five is the length of "$HOME": with home "/home/u", "$HOME/Pics" becomes "/home/u/Pics".
      v.replace(0, 5, home);
    }
    // Only absolute folders; "$HOME/" alone means the user turned the folder off.
    if (v.empty() || v.front() != '/' || v == home || v == home + "/") return {};
    return v;
  }
  return {};
}

}  // namespace

std::filesystem::path capture_folder(const std::string& home, const std::string& config_home,
                                     const std::filesystem::path& data_dir) {
  // With neither variable set the path stays empty and the user-dirs.dirs lookup is skipped.
  std::filesystem::path config = !config_home.empty() ? std::filesystem::path(config_home)
                                 : !home.empty()      ? std::filesystem::path(home) / ".config"
                                                      : std::filesystem::path();
  std::error_code ec;
  std::string pictures;
  if (!config.empty()) pictures = user_dir(config / "user-dirs.dirs", "XDG_PICTURES_DIR", home);
  // The error_code overload returns false on a failed lookup instead of throwing.
  if (pictures.empty() && !home.empty() &&
      std::filesystem::is_directory(std::filesystem::path(home) / "Pictures", ec))
    pictures = (std::filesystem::path(home) / "Pictures").string();
  if (!pictures.empty()) return std::filesystem::path(pictures) / "Ragyard";
  return data_dir;
}

std::filesystem::path capture_folder(const std::filesystem::path& data_dir) {
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // getenv gives null for an unset variable, and a std::string cannot be built from null.
  return capture_folder(home ? home : "", config ? config : "", data_dir);
}

Capture::Sink file_sink(std::filesystem::path folder) {
  return [folder = std::move(folder)](const std::string& name,
                                      const std::vector<std::uint8_t>& bytes,
                                      std::string& message) {
    if (folder.empty()) {
      message = "no folder to save in (HOME is not set)";
      return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      message = "cannot make " + folder.string() + ": " + ec.message();
      return false;
    }
    // A second capture in the same second gets -2, -3, ...
    const std::filesystem::path base(name);
    std::filesystem::path path = folder / base;
    // The number goes between stem and extension: if "shot.png" is taken, "shot-2.png" is tried
    // next.
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
      path = folder / (base.stem().string() + "-" + std::to_string(n) + base.extension().string());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error that only shows up now is still caught below,
    // as is a failed open.
    out.close();
    if (!out) {
      message = "cannot write " + path.string();
      return false;
    }
    // The home folder as "~" keeps the toast short.
    std::string shown = path.string();
    const char* home = std::getenv("HOME");
    // The slash in the prefix keeps home "/home/al" from matching "/home/alma/x.png".
    if (home && *home && shown.rfind(std::string(home) + "/", 0) == 0)
      shown = "~" + shown.substr(std::strlen(home));
    message = "saved to " + shown;
    return true;
  };
}

Capture::Sink download_sink() {
  return [](const std::string& name, const std::vector<std::uint8_t>& bytes, std::string& message) {
#ifdef __EMSCRIPTEN__
    // The length test runs first so that the substr start cannot wrap below zero. In the script,
    // slice copies the bytes out of the heap, so the blob does not depend on the vector after this
    // call.
    const char* type =
        name.size() > 5 && name.substr(name.size() - 5) == ".webp" ? "image/webp" : "image/png";
    // clang-format off
    EM_ASM({
      const data = HEAPU8.slice($0, $0 + $1);
      const blob = new Blob([data], {type: UTF8ToString($3)});
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = UTF8ToString($2);
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }, bytes.data(), bytes.size(), name.c_str(), type);
    // clang-format on
    message = "downloaded as " + name;
    return true;
#else
    (void)bytes;
    message = "downloads need a browser (" + name + ")";
    return false;
#endif
  };
}

}  // namespace engine
