#pragma once
// The host's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
  int scene = 0;
  std::string data_dir;  // empty: the user's data directory
  bool headless = false;
  std::optional<long> frames;  // stop after this many frames
  int width = 1280;
  int height = 720;
  std::optional<std::uint64_t> seed;
  std::string replay;
  std::string screenshot;  // PNG written at exit
  std::string dump_state;  // JSON written at exit
  std::string clip;        // animated WebP of the last seconds written at exit
  bool help = false;
  bool list_scenes = false;  // print the registered scene numbers and exit
  // Copy a saved scene slot to a file, or a file into the first free slot, and exit.
  std::optional<int> export_scene_slot;
  std::string export_scene_file;
  std::string import_scene_file;
};

/// Parses the arguments after the program name. False with a one-line reason in `error`.
/// Accepts "--opt value" and "--opt=value".
bool parse_command_line(const std::vector<std::string>& args, Options& out, std::string& error);
bool parse_command_line(int argc, const char* const* argv, Options& out, std::string& error);

/// One-line usage ("usage: ragyard [--scene N] ...").
std::string usage_line(const std::string& program = "ragyard");
/// Usage line plus one line per option (--help).
std::string help_text(const std::string& program = "ragyard");

}  // namespace engine
