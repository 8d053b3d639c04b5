#pragma once
// A control that reaches up into the runtime.
#include "engine/runtime/runtime.h"
