/*
 * Turns the program's arguments into Options in one pass that stops at the first mistake with a
 * one-line reason. The vector overload does the work and the argc one only converts its input.
 * Values gather in a local Options that is copied out at the end, so a failed parse leaves the
 * caller's options as they were. The usage and help texts are plain strings, so a new option has
 * to be added there as well as to the chain of branches.
 */
#include "engine/app/cmdline.h"

#include <charconv>
#include <limits>

#include "engine/app/replay.h"

namespace engine {

namespace {

// Largest width or height that --size accepts; the error message prints it too.
constexpr int kMaxSide = 16384;

// Succeeds only when the number fills the whole string. "12x" fails because parsing stops at the
// x, and " 5" and "+5" fail because from_chars skips neither blanks nor a plus sign. A number too
// large for T fails as well, and a minus sign passes only for signed types.
template <class T>
bool parse_whole(const std::string& s, T& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails on "720x2" and
// "x720" on its empty width. w and h may already be changed when this returns false.
bool parse_size(const std::string& s, int& w, int& h) {
  const auto x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parse_whole(s.substr(0, x), w) && parse_whole(s.substr(x + 1), h) && w >= 1 && h >= 1 &&
         w <= kMaxSide && h <= kMaxSide;
}

}  // namespace

bool parse_command_line(const std::vector<std::string>& args, Options& out, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A copy, since the '=' part is cut off below; args[i] keeps the full text for the error
    // messages.
    std::string arg = args[i];
    std::optional<std::string> inline_value;
    if (arg.rfind("--", 0) == 0) {
      // Only the first '=' splits, so "--replay=a=b" names the file "a=b". Short options are not
      // split, which makes "-h=1" an unknown option.
      if (auto eq = arg.find('='); eq != std::string::npos) {
        inline_value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // Guards the options without a value: "--help=1" is an error and not a silent yes.
    auto flag = [&]() {
      if (inline_value) {
        error = arg + " takes no value";
        return false;
      }
      return true;
    };
    // The option's value: after '=' or the next argument.
    auto value = [&](std::string& v, const char* what) {
      // The inline value wins even when empty, so "--seed= 5" fails instead of taking the 5.
      if (inline_value) {
        v = *inline_value;
      } else if (i + 1 < args.size()) {
        // Moves i past the value so the loop doesn't read it as an option. The next argument is
        // taken whatever it looks like: "--replay --headless" names a file "--headless", and
        // "--scene -1" gets as far as the range check.
        v = args[++i];
      } else {
        error = arg + " needs " + what;
        return false;
      }
      if (v.empty()) {
        error = arg + " needs " + what + ", got an empty value";
        return false;
      }
      return true;
    };

    std::string v;
    if (arg == "--help" || arg == "-h") {
      if (!flag()) return false;
      o.help = true;
    } else if (arg == "--list-scenes") {
      if (!flag()) return false;
      o.list_scenes = true;
    } else if (arg == "--headless") {
      if (!flag()) return false;
      o.headless = true;
    } else if (arg == "--scene") {
      if (!value(v, "a scene number N")) return false;
      if (!parse_whole(v, o.scene) || o.scene < 0) {
        error = "--scene needs a scene number of 0 or more, got '" + v + "'";
        return false;
      }
    } else if (arg == "--frames") {
      if (!value(v, "a frame count N")) return false;
      // Zero is allowed and differs from leaving the option out: the optional is then set, and the
      // host stops before its first frame.
      long n = 0;
      if (!parse_whole(v, n) || n < 0 || n > kMaxFrames) {
        error = "--frames needs a frame count from 0 to " + std::to_string(kMaxFrames) + ", got '" +
                v + "'";
        return false;
      }
      o.frames = n;
    } else if (arg == "--size") {
      if (!value(v, "a size WxH")) return false;
      if (!parse_size(v, o.width, o.height)) {
        error = "--size needs WxH with each side from 1 to " + std::to_string(kMaxSide) +
                " (like 1280x720), got '" + v + "'";
        return false;
      }
    } else if (arg == "--seed") {
      if (!value(v, "a seed N")) return false;
      // Unsigned, so "-1" is refused and doesn't wrap to a huge seed.
      std::uint64_t s = 0;
      if (!parse_whole(v, s)) {
        error = "--seed needs a whole number from 0 to " +
                std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", got '" + v + "'";
        return false;
      }
      o.seed = s;
    } else if (arg == "--data-dir") {
      if (!value(v, "a directory DIR")) return false;
      o.data_dir = v;
    } else if (arg == "--replay") {
      if (!value(v, "a file FILE")) return false;
      o.replay = v;
    } else if (arg == "--screenshot") {
      if (!value(v, "a file FILE")) return false;
      o.screenshot = v;
    } else if (arg == "--dump-state") {
      if (!value(v, "a file FILE")) return false;
      o.dump_state = v;
    } else if (arg == "--clip") {
      if (!value(v, "a file FILE")) return false;
      o.clip = v;
    } else if (arg == "--export-scene") {
      // The only option with two values. value() fetches the slot and the file is read by hand;
      // only the slot's lower bound is checked here.
      int slot = 0;
      if (!value(v, "a slot SLOT and a file FILE")) return false;
      if (!parse_whole(v, slot) || slot < 1) {
        error = "--export-scene needs a slot number of 1 or more, got '" + v + "'";
        return false;
      }
      // After value(), i stands on the last argument used, so the file is at i + 1 for both
      // "--export-scene 3 f" and "--export-scene=3 f".
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "--export-scene needs a file FILE after the slot";
        return false;
      }
      o.export_scene_slot = slot;
      o.export_scene_file = args[++i];
    } else if (arg == "--import-scene") {
      if (!value(v, "a file FILE")) return false;
      o.import_scene_file = v;
    } else if (arg.rfind('-', 0) == 0) {
      error = "unknown option '" + args[i] + "'";
      return false;
    } else {
      // Reached by words without a leading dash, and by an empty argument.
      error = "unexpected argument '" + args[i] + "'";
      return false;
    }
  }
  // Checked after the loop because the options may come in any order. Help, the scene list, export
  // and import are exempt, as they need no frame limit.
  if (o.headless && !o.frames && o.replay.empty() && !o.help && !o.list_scenes &&
      !o.export_scene_slot && o.import_scene_file.empty()) {
    error = "--headless needs --frames N or --replay FILE to know when to stop";
    return false;
  }
  out = o;
  return true;
}

// A null entry becomes an empty string, which the other overload then rejects as an unexpected
// argument.
bool parse_command_line(int argc, const char* const* argv, Options& out, std::string& error) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return parse_command_line(args, out, error);
}

std::string usage_line(const std::string& program) {
  return "usage: " + program +
         " [--scene N] [--data-dir DIR] [--headless] [--frames N] [--size WxH] [--seed N]"
         " [--replay FILE] [--screenshot FILE] [--dump-state FILE] [--clip FILE] [--list-scenes]"
         " [--export-scene SLOT FILE] [--import-scene FILE] [--help]";
}

// The literals after the usage line join into one string, so each needs its own line break and the
// columns are lined up by hand.
std::string help_text(const std::string& program) {
  return usage_line(program) +
         "\n"
         "  --scene N          start in scene N (default 0)\n"
         "  --data-dir DIR     keep the stored progress in DIR (default: the user's data\n"
         "                     directory, $XDG_DATA_HOME/ragyard or ~/.local/share/ragyard)\n"
         "  --headless         no window and no sound; frames of exactly 1/60 s\n"
         "  --frames N         stop after N frames\n"
         "  --size WxH         window or screenshot size in pixels (default 1280x720)\n"
         "  --seed N           seed of the random numbers\n"
         "  --replay FILE      play the input events in FILE, a regular file of at most 64 MB\n"
         "                     (one per line: time in seconds, then pointer X Y | press |\n"
         "                     release | touch ID down|move|up X Y | key NAME down|up |\n"
         "                     wheel DY | screenshot FILE | dump FILE | quit)\n"
         "  --screenshot FILE  write a PNG of the last frame at exit\n"
         "  --dump-state FILE  write the scene state as JSON at exit\n"
         "  --clip FILE        write the last 8 seconds as an animated WebP at exit\n"
         "  --list-scenes      print the registered scene numbers, one a line, and exit\n"
         "  --export-scene SLOT FILE  write saved scene slot SLOT (1-8; 101-103 are the\n"
         "                     maps' own) to FILE and exit\n"
         "  --import-scene FILE  read a scene file into the first free slot and exit\n"
         "  --help             show this text\n";
}

}  // namespace engine
