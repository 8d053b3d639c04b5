#include "bodies/Blood_Splat.h"

#include "engine/core/random.h"

void Blood_Splat::start() {
  engine::SpriteMask* m = mask.get();
  if (!m || splats.empty()) return;
  m->texture = *engine::random().pick(splats);
}
