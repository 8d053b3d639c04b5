#pragma once
// Core that reaches up into a service.
#include "engine/render/sprite.h"
