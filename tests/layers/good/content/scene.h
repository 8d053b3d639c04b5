#pragma once
#include "bodies/item.h"
#include "props/gun.hpp"
