// Fuzzes the replay parser and plays what it accepts into an input feed.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/replay.h"
#include "engine/input/input.h"

// Parses the input as a replay, checks the accepted events, then feeds them to an input object
// frame by frame; a trap marks a broken promise.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<engine::ReplayEvent> events;
  std::string error;
  if (!engine::parse_replay(text, "fuzz.replay", events, error)) {
    if (error.empty()) __builtin_trap();  // a rejected file always says why
    return 0;
  }
  double last = 0.0;
  for (const engine::ReplayEvent& e : events) {
    // Written as a negated >= so that a NaN time fails too; equal times are allowed.
    if (!(e.time >= last) || e.line < 1) __builtin_trap();
    last = e.time;
  }
  engine::Input input;
  engine::ReplayPlayer player(std::move(events));
  // Stops after four simulated seconds, since event times may be huge; the infinite feed
  // afterwards must deliver the rest.
  for (double t = 0.0; !player.finished() && t < 4.0; t += 1.0 / 60.0) {
    (void)player.feed_until(t, input);
    input.begin_frame(1.0f / 60.0f);
  }
  (void)player.feed_until(std::numeric_limits<double>::infinity(), input);
  if (!player.finished()) __builtin_trap();
  return 0;
}
