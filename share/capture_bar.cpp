/*
 * Turns button taps into capture requests and shows what the capture reports back. The taps do not
 * wait for a result: update() polls for a new message, an expired toast and the clip's progress. A
 * changed message serial marks news, which is why start() notes the current one first.
 */
#include "share/capture_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/capture/capture.h"
#include "engine/core/dump_fields.h"
#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

void capture_bar::start() {
  // Messages from before this bar started are thereby not shown as toasts.
  if (engine::Capture* c = engine::Capture::current()) seen_serial_ = c->message_serial();
  if (engine::Object* t = toast.get()) t->set_active(false);
  if (engine::ui::Image* ring = clip_ring.get()) ring->object().set_active(false);
}

void capture_bar::Take_Screenshot() {
  engine::Capture* c = engine::Capture::current();
  if (!c) {
    show("Screenshots are not available here");
    return;
  }
  c->request_screenshot();
}

void capture_bar::Save_Clip() {
  engine::Capture* c = engine::Capture::current();
  if (!c) {
    show("Clips are not available here");
    return;
  }
  // A refusal (busy, nothing yet) comes back as the capture's own message.
  c->request_clip();
}

void capture_bar::show(const std::string& text) {
  shown_ = text;
  // A new text restarts the full time, even while an older toast is still up.
  toast_until_ = engine::time().real_time() + toast_seconds;
  if (engine::ui::Label* l = toast_label.get()) l->text = text;
  if (engine::Object* t = toast.get()) t->set_active(true);
}

void capture_bar::update() {
  engine::Capture* c = engine::Capture::current();
  if (c && c->message_serial() != seen_serial_) {
    seen_serial_ = c->message_serial();
    show(c->message());
  }
  if (!shown_.empty() && engine::time().real_time() >= toast_until_) {
    shown_.clear();
    if (engine::Object* t = toast.get()) t->set_active(false);
  }
  busy_ = c && c->busy();
  // busy_ is true only with a capture present, so c is not null when it is used here.
  progress_ = busy_ ? c->progress() : 0.0f;
  if (engine::ui::Image* ring = clip_ring.get()) {
    ring->object().set_active(busy_);
    if (busy_ && !ring_steps.empty()) {
      const int last = static_cast<int>(ring_steps.size()) - 1;
      // With 9 pictures last is 8, so progress 0.5 picks step 4 and the full ring appears only at
      // 1. The clamp keeps progress outside 0 to 1 within the list.
      const int step =
          std::clamp(static_cast<int>(std::floor(progress_ * static_cast<float>(last))), 0, last);
      ring->texture = ring_steps[static_cast<std::size_t>(step)];
    }
  }
}

void capture_bar::dump_fields(engine::DumpFields& out) const {
  out.field("busy", busy_);
  out.field("progress", progress_);
  out.field("toast", shown_);
}
