/*
 * Shows a countdown panel in place of a rewarded video. LocalAds::show builds it in the kept scene
 * and gives its root a SponsoredBreak, which ends through finish() when the time runs out or Close
 * is pressed. LocalAds keeps a Ref to that component, and readiness depends on it.
 */
#include "engine/app/local_ads.h"

#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {
const Color kWhite{1, 1, 1, 1};

std::string countdown_text(int seconds) {
  return "Reward in " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}
}  // namespace

// Rounded up, so 4.2 seconds left reads as 5 and 0 appears only when the time is over.
int SponsoredBreak::seconds_left() const {
  const float left = duration - (runtime().time().real_time() - started_at);
  return left <= 0.0f ? 0 : static_cast<int>(std::ceil(left));
}

void SponsoredBreak::update() {
  if (finished_) return;
  const int left = seconds_left();
  if (left <= 0) {
    finish(true);
    return;
  }
  if (auto* l = countdown.get()) l->text = countdown_text(left);
}

// Both the countdown and the Close button end here; finished_ lets only the first of them report.
void SponsoredBreak::finish(bool watched) {
  if (finished_) return;
  finished_ = true;
  // Moved to a local because destroying the object takes this component with it. The callback runs
  // last and may open another break, since this one already counts as finished.
  auto cb = std::move(done);
  done = nullptr;
  destroy(object());
  if (cb) cb(watched);
}

bool LocalAds::is_ready() const {
  return initialised_ && !showing();
}

// Tests finished() too, as the Ref may still resolve just after the panel was told to go.
bool LocalAds::showing() const {
  const SponsoredBreak* p = panel_.get();
  return p && !p->finished();
}

void LocalAds::show(std::function<void(bool)> done) {
  // Returns without calling `done`, so callers ask is_ready() first.
  if (!is_ready()) return;
  Scene& scene = rt_.kept_scene();

  // Far larger than any screen so the dimmed backdrop covers every aspect ratio.
  Object& root =
      ui::create_control(scene, nullptr, {.name = "Sponsored break", .size = {8000.0f, 8000.0f}});
  // Over every control of the game, whatever order they asked for.
  root.get_component<ui::Rect>()->sorting_order = std::numeric_limits<int>::max();
  auto& backdrop = root.add_component<ui::Panel>();
  backdrop.color = {0.06f, 0.07f, 0.1f, 0.94f};

  ui::create_label(scene, root,
                   {.name = "Title", .offset = {0.0f, 150.0f}, .size = {900.0f, 80.0f}},
                   {.text = "Sponsored break", .font_size = 56.0f, .color = kWhite});
  ui::create_label(scene, root,
                   {.name = "Message", .offset = {0.0f, 70.0f}, .size = {900.0f, 50.0f}},
                   {.text = "Your reward is on its way",
                    .font_size = 28.0f,
                    .color = {0.75f, 0.78f, 0.85f, 1.0f}});
  auto& count = ui::create_label(
      scene, root, {.name = "Countdown", .offset = {0.0f, -10.0f}, .size = {900.0f, 60.0f}},
      {.text = countdown_text(static_cast<int>(std::ceil(duration))),
       .font_size = 36.0f,
       .color = {1.0f, 0.85f, 0.3f, 1.0f}});

  auto& button = ui::create_button(
      scene, root, {.name = "Close", .offset = {0.0f, -150.0f}, .size = {220.0f, 70.0f}},
      {.color = {0.85f, 0.3f, 0.3f, 1.0f}, .caption = "Close", .font_size = 30.0f});

  auto& brk = root.add_component<SponsoredBreak>();
  brk.duration = duration;
  // Must be the same real-time clock that seconds_left() reads, or the countdown would be off.
  brk.started_at = rt_.time().real_time();
  brk.done = std::move(done);
  brk.countdown = Ref<ui::Label>(count);
  // A Ref and not a pointer, so a click after the panel is gone finds nothing and does nothing.
  Ref<SponsoredBreak> self(brk);
  button.add_listener([self] {
    if (auto* p = self.get()) p->finish(false);
  });
  panel_ = self;
}

}  // namespace engine
