// The capture meets the runtime's stage here, as the window does in frontend.cpp.
#include "engine/capture/capture.h"
#include "engine/runtime/runtime_impl.h"

namespace engine {

void attach_capture(Runtime& rt, Capture* c) {
  Stage& stage = rt.impl().stage;
  stage.set_service<Capture>(c);
  stage.set_service<WorldTap>(c);
  if (c) c->attach(&stage);
}

}  // namespace engine
