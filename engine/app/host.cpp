/*
 * Runs the game frame by frame. step() chooses the frame's times, feeds the replay events that are
 * due, runs and draws the frame, then carries out the replay's actions; run() repeats it and ends
 * with finish(). A failed screenshot or dump doesn't stop the loop but sets status_, which stays 1
 * until the end.
 */
#include "engine/app/host.h"

#include <algorithm>
#include <chrono>

#include "engine/app/state_dump.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"

namespace engine {

Host::Host(Runtime& rt, Options options, std::vector<ReplayEvent> replay, HostFrontend frontend)
    : rt_(rt), opt_(std::move(options)), replay_(std::move(replay)), fe_(std::move(frontend)) {}

// A quit comes first, then the frame limit. With a limit set, the replay's end doesn't stop the
// run; in a window it never does.
bool Host::done() const {
  if (quit_ || rt_.quit_requested()) return true;
  if (opt_.frames) return frames_ >= *opt_.frames;
  // Headless with only a replay: stop once its last event has been carried out.
  return opt_.headless && replay_.finished();
}

void Host::screenshot(const std::string& file) {
  std::string error;
  if (!fe_.screenshot) {
    error = "no renderer to take a screenshot with";
  } else if (fe_.screenshot(rt_, file, error)) {
    log_info("screenshot written to ", file);
    return;
  }
  log_error("screenshot ", file, " failed: ", error);
  status_ = 1;
}

void Host::dump(const std::string& file) {
  std::string error;
  if (write_state_dump(rt_, file, &error)) return;
  log_error("state dump failed: ", error);
  status_ = 1;
}

void Host::carry_out(const ReplayEvent& action) {
  switch (action.kind) {
    case ReplayEvent::Kind::Screenshot:
      screenshot(action.text);
      break;
    case ReplayEvent::Kind::Dump:
      dump(action.text);
      break;
    case ReplayEvent::Kind::Quit:
      quit_ = true;
      break;
    // Input events need nothing here.
    default:
      break;
  }
}

int Host::run() {
  while (step()) {
  }
  return finish();
}

bool Host::step() {
  using Clock = std::chrono::steady_clock;
  // Tested before the frame as well as after it, so a limit of 0 runs none.
  if (done()) return false;
  const auto frame_start = Clock::now();
  const double now = std::chrono::duration<double>(frame_start.time_since_epoch()).count();
  if (start_ < 0.0) start_ = last_ = now;
  double elapsed;  // seconds since start, as the replay counts them
  double dt;
  double real_dt;
  if (opt_.headless) {
    dt = real_dt = kHeadlessFrame;
    // Multiplied, not summed, so rounding errors don't build up. The first frame already counts as
    // 1/60 s.
    elapsed = static_cast<double>(frames_ + 1) * kHeadlessFrame;
  } else {
    if (fe_.poll_events && !fe_.poll_events(rt_)) quit_ = true;
    // With last_ = 10 and now = 70, start_ moves on by 60 - 1/60, so the replay's clock and
    // real_dt both advance 1/60.
    if (resuming_ && frames_ > 0) {
      // The time away is taken out of the replay's clock too.
      start_ += now - last_ - kHeadlessFrame;
      last_ = now - kHeadlessFrame;
    }
    resuming_ = false;
    real_dt = now - last_;
    if (frames_ == 0) real_dt = kHeadlessFrame;
    // Only game time is capped: a stall of 0.5 s gives dt 0.1, while real_dt and the replay's
    // clock keep the full 0.5.
    dt = std::min(real_dt, kMaxFrame);
    elapsed = now - start_;
    last_ = now;
  }

  // The actions wait until the frame has run and been drawn, so a screenshot shows the effect of
  // input due at the same time.
  const std::vector<ReplayEvent> actions = replay_.feed_until(elapsed, rt_.input());
  rt_.run_frame(static_cast<float>(dt), static_cast<float>(real_dt));
  ++frames_;
  if (!opt_.headless && fe_.draw) fe_.draw(rt_);
  for (const ReplayEvent& a : actions) carry_out(a);

  if (!opt_.headless && fe_.sleep && rt_.target_frame_rate > 0) {
    // At 60 frames a second the budget is 16.7 ms; a frame that used 10 sleeps for the other 6.7.
    const double budget = 1.0 / rt_.target_frame_rate;
    const double used = std::chrono::duration<double>(Clock::now() - frame_start).count();
    if (used < budget) fe_.sleep(budget - used);
  }
  return !done();
}

int Host::finish() {
  if (!opt_.screenshot.empty()) screenshot(opt_.screenshot);
  if (!opt_.dump_state.empty()) dump(opt_.dump_state);
  return status_;
}

}  // namespace engine
