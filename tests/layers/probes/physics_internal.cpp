// Compiled as a game file: it must not build.
#include "engine/physics/physics_impl.h"
