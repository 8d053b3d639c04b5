#pragma once
#include "bodies/uses_box2d.h"
