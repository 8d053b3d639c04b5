#include "engine/app/local_ads.h"

#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {
const Color kWhite{1, 1, 1, 1};

ui::Rect& add_rect(Object& o, Vec2 offset, Vec2 size, bool raycast) {
  auto& r = o.add_component<ui::Rect>();
  r.anchor = {0.5f, 0.5f};
  r.pivot = {0.5f, 0.5f};
  r.offset = offset;
  r.size = size;
  r.raycast_target = raycast;
  return r;
}

ui::Label& add_label(Scene& scene, Object& parent, const std::string& name, const std::string& text,
                     Vec2 offset, Vec2 size, float font_size, Color color) {
  Object& o = scene.create_object(name, &parent);
  add_rect(o, offset, size, false);
  auto& l = o.add_component<ui::Label>();
  l.text = text;
  l.font_size = font_size;
  l.color = color;
  l.align = ui::TextAlign::Center;
  return l;
}

std::string countdown_text(int seconds) {
  return "Reward in " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}
}  // namespace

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

void SponsoredBreak::finish(bool watched) {
  if (finished_) return;
  finished_ = true;
  auto cb = std::move(done);
  done = nullptr;
  destroy(object());
  if (cb) cb(watched);
}

bool LocalAds::is_ready() const {
  return initialised_ && !showing();
}

bool LocalAds::showing() const {
  const SponsoredBreak* p = panel_.get();
  return p && !p->finished();
}

void LocalAds::show(std::function<void(bool)> done) {
  if (!is_ready()) return;
  Scene& scene = rt_.kept_scene();

  // Far larger than any screen so the dimmed backdrop covers every aspect ratio.
  Object& root = scene.create_object("Sponsored break");
  // Over every control of the game, whatever order they asked for.
  add_rect(root, {}, {8000.0f, 8000.0f}, true).sorting_order = std::numeric_limits<int>::max();
  auto& backdrop = root.add_component<ui::Panel>();
  backdrop.color = {0.06f, 0.07f, 0.1f, 0.94f};

  add_label(scene, root, "Title", "Sponsored break", {0.0f, 150.0f}, {900.0f, 80.0f}, 56.0f,
            kWhite);
  add_label(scene, root, "Message", "Your reward is on its way", {0.0f, 70.0f}, {900.0f, 50.0f},
            28.0f, {0.75f, 0.78f, 0.85f, 1.0f});
  auto& count =
      add_label(scene, root, "Countdown", countdown_text(static_cast<int>(std::ceil(duration))),
                {0.0f, -10.0f}, {900.0f, 60.0f}, 36.0f, {1.0f, 0.85f, 0.3f, 1.0f});

  Object& close = scene.create_object("Close", &root);
  add_rect(close, {0.0f, -150.0f}, {220.0f, 70.0f}, true);
  auto& close_img = close.add_component<ui::Image>();
  close_img.color = {0.85f, 0.3f, 0.3f, 1.0f};
  auto& button = close.add_component<ui::Button>();
  button.normal_color = close_img.color;
  add_label(scene, close, "Text", "Close", {}, {220.0f, 70.0f}, 30.0f, kWhite);

  auto& brk = root.add_component<SponsoredBreak>();
  brk.duration = duration;
  brk.started_at = rt_.time().real_time();
  brk.done = std::move(done);
  brk.countdown = Ref<ui::Label>(count);
  Ref<SponsoredBreak> self(brk);
  button.add_listener([self] {
    if (auto* p = self.get()) p->finish(false);
  });
  panel_ = self;
}

}  // namespace engine
