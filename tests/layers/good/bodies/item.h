#pragma once
#include <vector>

#include "engine/ui/control.h"
