// Compiled as a game file, through the public headers only: it builds.
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/store/store.h"

int probe_control() {
  return 0;
}
