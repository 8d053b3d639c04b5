#pragma once
#include "engine/ui/control.h"
