#include "engine/physics/physics_impl.h"
