// Fuzzes the command-line parser: the input is the argument list, split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  engine::Options o;
  std::string error;
  if (!engine::parse_command_line(args, o, error)) {
    if (error.empty()) __builtin_trap();  // a rejected line always says why
    return 0;
  }
  // What the host relies on after a successful parse.
  if (o.scene < 0 || o.width < 1 || o.height < 1 || (o.frames && *o.frames < 0)) __builtin_trap();
  // A headless run knows when to stop: after N frames, a replay, or a one-shot job.
  const bool one_shot =
      o.help || o.list_scenes || o.export_scene_slot || !o.import_scene_file.empty();
  if (o.headless && !o.frames && o.replay.empty() && !one_shot) __builtin_trap();
  std::vector<const char*> argv{"ragyard"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  engine::Options again;
  if (!engine::parse_command_line(static_cast<int>(argv.size()), argv.data(), again, error))
    __builtin_trap();  // the argv form agrees with the list form
  return 0;
}
