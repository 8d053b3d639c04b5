#pragma once
// Where screenshots and clips go: the user's pictures folder under Ragyard/ (XDG), else the
// data directory; in a browser, a download.
#include <filesystem>
#include <string>

#include "engine/capture/capture.h"

namespace engine {

/// The folder for captures: "<pictures>/Ragyard" when the user has a pictures folder
/// (XDG_PICTURES_DIR in user-dirs.dirs, or ~/Pictures when it exists), else `data_dir`.
/// `home` and `config_home` stand for $HOME and $XDG_CONFIG_HOME (empty: unset).
[[nodiscard]] std::filesystem::path capture_folder(const std::string& home,
                                                   const std::string& config_home,
                                                   const std::filesystem::path& data_dir);
/// The same from the environment.
[[nodiscard]] std::filesystem::path capture_folder(const std::filesystem::path& data_dir);

/// A sink that writes into `folder` (made when missing) under a name not taken yet.
[[nodiscard]] Capture::Sink file_sink(std::filesystem::path folder);
/// The browser's sink: hands the bytes to the page as a download.
[[nodiscard]] Capture::Sink download_sink();

}  // namespace engine
