#pragma once
// A control drawn by render and fed by input: ui sits above both.
#include "engine/input/input.h"
#include "engine/render/sprite.h"
