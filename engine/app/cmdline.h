#pragma once
// The host's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What the command line asked for; defaults run the game in a window from scene 0.
struct Options {
  /// Scene number to start in.
  int scene = 0;
  std::string data_dir;  // empty: the user's data directory
  /// No window and no sound device, as fast as frames go; a replay ends the run when done.
  bool headless = false;
  std::optional<long> frames;  // stop after this many frames
  /// Window or screen size in pixels.
  int width = 1280;
  int height = 720;
  /// Seed of the game's random numbers; unset keeps the fixed default.
  std::optional<std::uint64_t> seed;
  /// Path of an input script to play; empty for none.
  std::string replay;
  std::string screenshot;  // PNG written at exit
  std::string dump_state;  // JSON written at exit
  std::string clip;        // animated WebP of the last seconds written at exit
  /// --help: print the options and exit.
  bool help = false;
  bool list_scenes = false;  // print the registered scene numbers and exit
  // Copy a saved scene slot to a file, or a file into the first free slot, and exit.
  std::optional<int> export_scene_slot;
  /// File to export the slot to.
  std::string export_scene_file;
  /// File to import into the first free slot.
  std::string import_scene_file;
};

/// Parses the arguments after the program name. False with a one-line reason in `error`.
/// Accepts "--opt value" and "--opt=value".
bool parse_command_line(const std::vector<std::string>& args, Options& out, std::string& error);
/// The same for main's argc and argv (argv[0] is the program and is skipped).
bool parse_command_line(int argc, const char* const* argv, Options& out, std::string& error);

/// One-line usage ("usage: ragyard [--scene N] ...").
std::string usage_line(const std::string& program = "ragyard");
/// Usage line plus one line per option (--help).
std::string help_text(const std::string& program = "ragyard");

}  // namespace engine
