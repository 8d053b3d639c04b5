#pragma once
// A renderer that reaches into physics.
#include "engine/core/math.h"
#include "engine/physics/physics.h"
