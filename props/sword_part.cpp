#include "props/sword_part.h"

void sword_part::BodyCall_release_Knife() {
  fixed_collider.reset();
  is_Fixed = false;
}
