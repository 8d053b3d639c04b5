/*
 * Polls the propeller's Move_ each frame and switches rotor and sound only on a change, so the
 * sound is not restarted every frame.
 */
#include "props/propeller_look.h"

#include "props/gear_propeller_controll.h"

void propeller_look::update() {
  const gear_propeller_controll* p = propeller.get();
  const bool running = p && p->Move_;
  if (running == shown_running_) return;
  shown_running_ = running;
  if (engine::Animator* a = rotor.get()) a->set_enabled(running);
  if (engine::AudioSource* s = whirr.get()) {
    if (running)
      s->play();
    else
      s->stop();
  }
}
