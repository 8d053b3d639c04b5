#pragma once
// The weapon a level-mode body holds in its front hand. Only its scene object is used so far.
#include "engine/core/component.h"

class hand_weapon : public engine::Component {};
