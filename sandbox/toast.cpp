/*
 * Shows a text until a deadline on the real-time clock, then switches its own object off. A
 * negative deadline means nothing is showing, and show(), hide() and update() keep deadline and
 * visibility in step.
 */
#include "sandbox/toast.h"

#include "engine/core/dump_fields.h"
#include "engine/core/scene.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

namespace {

toast* toast_named(const char* name) {
  engine::Object* o = engine::runtime().scene().find(name);
  return o ? o->get_component<toast>() : nullptr;
}

}  // namespace

void toast::show(const std::string& text) {
  if (engine::ui::Label* l = label.get()) l->text = text;
  until_ = engine::time().real_time() + seconds;
  object().set_active(true);
}

void toast::hide() {
  until_ = -1.0f;
  object().set_active(false);
}

const std::string& toast::text() const {
  // Static, so the returned reference stays valid when there is no label.
  static const std::string none;
  const engine::ui::Label* l = label.get();
  return l ? l->text : none;
}

void toast::start() {
  // Hides the toast at scene start, but keeps a message that show() posted before start() ran.
  if (until_ < 0.0f) object().set_active(false);
}

void toast::update() {
  if (until_ >= 0.0f && engine::time().real_time() >= until_) {
    until_ = -1.0f;
    object().set_active(false);
  }
}

void toast::dump_fields(engine::DumpFields& out) const {
  out.field("showing", showing());
  out.field("text", showing() ? text() : std::string());
}

toast* message_toast() {
  return toast_named("Toast");
}
toast* coin_toast() {
  return toast_named("CoinNote");
}
